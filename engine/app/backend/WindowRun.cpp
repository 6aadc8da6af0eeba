#include "engine/app/backend/WindowRun.h"

#include "engine/app/backend/WindowApp.h"
#include "engine/scene/Scene.h"

namespace engine {

int RunWindowScene(std::unique_ptr<WindowApp> app, std::unique_ptr<Scene> scene,
                   const std::function<int(int code)>& atEnd) {
  int code = app->Run();
  if (atEnd) code = atEnd(code);
  app->Detach();
  scene.reset();  // before the window and its GL context
  return code;
}

}  // namespace engine
