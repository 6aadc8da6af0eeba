#include "app/WindowGame.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/LevelDirector.h"
#include "data/SaveGameManager.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Scene.h"

int RunGameWindow(const CommandLine& cl, bool& noWindow) {
  noWindow = false;
  engine::WindowOptions options;
  std::string error;
  options.device = cl.ValueOr("--device", "phone");
  options.seed = static_cast<uint64_t>(cl.Integer("--seed", &error).value_or(1));
  if (auto shot = cl.Value("--screenshot")) {
    options.screenshotPath = *shot;
    options.screenshotAfter = std::strtod(cl.ValueOr("--after", "3").c_str(), nullptr);
  }
  if (auto msaa = cl.Integer("--msaa", &error)) options.msaaSamples = static_cast<int>(*msaa);
  if (auto size = cl.Value("--size")) {
    if (std::sscanf(size->c_str(), "%dx%d", &options.width, &options.height) != 2) error = "--size expects WxH";
  }
  if (!engine::Display::FindProfile(options.device)) error = "unknown device '" + options.device + "'";
  LevelDirector::Options director;
  director.firstLevel = static_cast<int>(cl.Integer("--level", &error).value_or(0));
  director.resume = cl.Has("--resume");
  director.holdObject = cl.Has("--hold");
  if (!error.empty()) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }

  engine::WindowApp app(options);
  if (!app.Open(error)) {
    noWindow = true;
    std::fprintf(stderr, "twinfall: no window: %s\n", error.c_str());
    return app.noGl() ? engine::WindowApp::EXIT_NO_GL : engine::WindowApp::EXIT_ERROR;
  }
  engine::Scene scene(engine::SceneOptions{options.seed});
  if (const auto* profile = engine::Display::FindProfile(options.device)) scene.display().Apply(*profile);
  app.Attach(scene);
  // Screenshots are silent and still: no sound device, no rumble.
  if (options.screenshotPath.empty()) {
    scene.GetSystem<engine::AudioEngine>().UseOpenAL();
    scene.GetSystem<engine::Haptics>().UseSdl();
  }
  BuildGameScene(scene);
  scene.CreateGameObject("LevelDirector")->AddComponent<LevelDirector>(director);
  int code = app.Run();
  SaveGameManager::I()->SaveChanged();  // quitting keeps what changed, like going to the background
  app.Detach();
  return code;
}
