/*
 * Runs the windowed start behind a loading screen and hands over to the game scene when loading
 * ends. The loading screen gets a loader, which is given the game's steps, a test for the end of
 * the remote fetch and a callback. That callback builds the game scene, adds a reporter object and
 * closes the loading screen. The reporter then checks the state manager on each update until the
 * home screen is ready.
 */
#include "app/GameStartup.h"

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/RemoteConfigSource.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "screens/StateHome.h"
#include "screens/StateLoading.h"
#include "screens/StateManager.h"
#include "services/platform/GooglePlayerServiceMgr.h"
#include "services/platform/SceneLoader.h"
#include "services/platform/StartupTimer.h"

#include <cstdio>
#include <memory>

namespace {

// Prints the startup figure once the home screen is current and takes touches.
class StartupReport : public engine::Component {
 public:
  StartupReport(bool verbose, std::string popup, double windowUp)
      : verbose_(verbose), popup_(std::move(popup)), windowUp_(windowUp) {}
  void Update() override {
    StateManager* states = StateManager::I();
    if (!states || states->IsBusy() || !states->stateHome ||
        states->CurrentState() != states->stateHome.get())
      return;
    if (verbose_)
      std::fprintf(stderr, "twinfall: home screen ready %.2f s after start (the window was up after %.2f s)\n",
                   StartupTimer::SecondsSinceStart(), windowUp_);
    // The leaderboard goes through the player service's click handler, other names straight to the
    // state manager.
    if (popup_ == "Leaderboard")
      GooglePlayerServiceMgr::I()->OnLeaderboardClicked();
    else if (!popup_.empty())
      states->LoadPopup(popup_);
    // Removing its own object makes this a one-time job; otherwise the popup would be asked for
    // again on later frames.
    scene().Destroy(&gameObject());
  }

 private:
  bool verbose_;
  std::string popup_;
  double windowUp_;
};

}  // namespace

bool StartsWithLoadingScreen(const CommandLine& cl) {
  // Wins over the shortcuts below: --startup --level 5 still shows the loading screen.
  if (cl.Has("--startup")) return true;
  // The bot (--autoplay, and --autoplay --journey from the home screen) plays at once.
  return !cl.Value("--level") && !cl.Has("--resume") && !cl.Has("--hold") && !cl.Value("--screenshot") &&
         !cl.Has("--autoplay");
}

void StartWithLoadingScreen(engine::Scene& scene, bool verbose, const std::string& remoteConfigFile,
                            const std::string& popup) {
  // Read before anything is built, so the figure leaves out the loading itself.
  double windowUp = StartupTimer::SecondsSinceStart();
  StateLoading* loading = StateLoading::BuildLayout(scene);
  auto* loader = scene.CreateGameObject("SceneLoader")->AddComponent<SceneLoader>();
  loading->loader = loader;
  loader->AddGameSteps();

  // The remote parameters, fetched while loading; a good answer is cached for the next
  // start, which uses it when the network is missing.
  FirebaseRemoteConfigMgr::ResetToBuiltInDefaults();
  auto options = RemoteConfigSource::OptionsFromSettings(engine::Settings::Current(), remoteConfigFile,
                                                         engine::DataFolder::Current());
  options.writeCache = true;
  // Must be in place before I() is called below, or the fetch would start without this source.
  FirebaseRemoteConfigMgr::SetSource(std::make_shared<RemoteConfigSource>(options, scene.mainThreadShared()));
  FirebaseRemoteConfigMgr::I();  // starts the fetch
  loader->remoteConfigFinished = [] { return FirebaseRemoteConfigMgr::isFinish; };

  // The callback can run long after this function returned, so it holds a reference it can test in
  // case the screen is gone.
  engine::Ref<StateLoading> screen(loading);
  loader->onActivate = [&scene, screen, verbose, popup, windowUp] {
    BuildGameScene(scene);
    scene.CreateGameObject("StartupReport")->AddComponent<StartupReport>(verbose, popup, windowUp);
    if (screen) screen->Close();
  };
  // Opened last, with the loader and its callbacks in place.
  loading->Open();
}
