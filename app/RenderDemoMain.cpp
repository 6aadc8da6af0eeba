// twinfall-render-demo: the renderer's demo scene in a window, or as a screenshot.
//
//   twinfall-render-demo [--device NAME] [--size WxH] [--screenshot FILE --after SECONDS]
//                        [--closeup] [--pairs N]
//
// --closeup brings the camera down over the held (outlined) object.
#include "app/RenderDemo.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  engine::WindowOptions options;
  options.title = "Twinfall render demo";
  std::vector<std::string> rest;
  std::string error;
  if (!engine::WindowOptions::Parse(argc, argv, options, rest, error)) {
    std::fprintf(stderr, "twinfall-render-demo: %s\n", error.c_str());
    return 2;
  }
  bool closeup = false;
  int pairs = RENDER_DEMO_PAIRS;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--closeup") {
      closeup = true;
    } else if (rest[i] == "--pairs" && i + 1 < rest.size()) {
      pairs = std::max(1, std::min(1000, std::atoi(rest[++i].c_str())));
    } else {
      std::fprintf(stderr, "twinfall-render-demo: unknown argument %s\n", rest[i].c_str());
      return 2;
    }
  }
  return engine::RunWindow(options, [&](engine::Scene& scene) {
    BuildRenderDemoPile(scene, pairs);
    if (!closeup) return;
    engine::GameObject* held = scene.Find(RENDER_DEMO_HELD);
    engine::GameObject* cam = scene.Find(RENDER_DEMO_CAMERA);
    if (held && cam) {
      engine::Vec3 p = held->transform().position();
      cam->transform().SetPosition({p.x, p.y + 4.0f, p.z});
    }
  });
}
