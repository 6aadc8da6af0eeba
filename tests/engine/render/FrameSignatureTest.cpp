/*
 * Checks that the frame signature changes when the picture does and stays the same otherwise. Each
 * case changes the scene, runs a frame and compares the new signature with the one before. The
 * changes add up from case to case, so the order of the table matters.
 */
#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Overlay2D.h"
#include "tests/engine/render/RenderTestScene.h"

#include <functional>
#include <vector>

using namespace engine;
using render_test::RenderScene;

namespace {

// Draws one rectangle whose place the test sets.
struct Panel final : Overlay2D {
  Rect rect{100, 100, 200, 40};
  Color colour = Color::White();
  void DrawOverlay(Draw2D& draw) override { draw.FillRect(rect, colour, 8); }
};

TEST(FrameSignature, ChangesWithWhatIsSeenAndOnlyWithIt) {
  RenderScene s;
  Panel panel;
  s.render().AddOverlay(&panel);
  GameObject* box = s.Add(render_test::MeshWithTriangles(12), {0, 0, 0});
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool newPicture;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"an object moves a hundredth of a unit", [&] { box->transform().SetPosition({0.01f, 0, 0}); }, true},
      {"an object turns", [&] { box->transform().SetEulerAngles({0, 5, 0}); }, true},
      {"the panel shrinks by a hundredth of a pixel", [&] { panel.rect.width -= 0.01f; }, false},
      {"the panel shrinks by a pixel", [&] { panel.rect.width -= 1; }, true},
      {"the panel fades a little", [&] { panel.colour.a = 0.9f; }, true},
      {"the camera's background", [&] { s.camera->backgroundColor = Color::Hex(0x102030); }, true},
  };
  // The signatures are read from a frame's plan, so one frame must run before the first
  // comparison.
  s.Frame();
  for (const Case& c : cases) {
    uint64_t before = FrameSignature::Of(s.plan());
    uint64_t before3d = FrameSignature::Scene3D(s.plan());
    c.apply();
    s.Frame();
    EXPECT_EQ(FrameSignature::Of(s.plan()) != before, c.newPicture) << c.change;
    // Panel cases are found by their label: a new one needs the word "panel" in its text to get
    // this check.
    if (std::string(c.change).find("panel") != std::string::npos) {
      EXPECT_EQ(FrameSignature::Scene3D(s.plan()), before3d) << c.change << ": the 3D scene looks the same";
    }
  }
  // The panel is destroyed before the scene, so it has to be unregistered first.
  s.render().RemoveOverlay(&panel);
}

}  // namespace
