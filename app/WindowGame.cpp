#include "app/WindowGame.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayLevelRunner.h"
#include "app/CommandLine.h"
#include "app/DesignerShortcut.h"
#include "app/GameStartup.h"
#include "app/GameScene.h"
#include "app/PairProbe.h"
#include "app/journey/Journey.h"
#include "app/journey/JourneyBot.h"
#include "app/journey/ScreenWatch.h"
#include "core/AutoPlayer.h"
#include "data/GameData.h"
#include "data/SaveGameManager.h"
#include "data/SaveHealth.h"
#include "ui/SaveNoticeToast.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/app/backend/WindowRun.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Shell.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "screens/StateManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/TestAdCreative.h"
#include "services/platform/ATTController.h"
#ifdef TWINFALL_DEBUG_TOOLS
#include "engine/debugui/backend/ImGuiOverlay.h"
#include "screens/debug/DebugTools.h"
#endif

namespace {
// The default bound on simulated time for a picture taken at a screen.
constexpr double kAtScreenBound = 30 * 60;
// The floor tray's colour at the screen's edges, for the bars around a window of an
// aspect the game is not laid out for.
constexpr engine::Color kTrayEdgeColour = engine::Color::Hex(0xbbb7c9);
}  // namespace

bool WindowCanBeShown(const CommandLine& cl, std::string& message) {
  engine::WindowOptions options;
  options.screenshotPath = cl.ValueOr("--screenshot", "");
  if (engine::WindowApp::HasPlaceToShow(options, message)) return true;
  message += "; --headless plays without a window";
  return false;
}

int RunGameWindow(const CommandLine& cl, bool& noWindow) {
  noWindow = false;
  engine::WindowOptions options;
  std::string error;
  options.device = cl.ValueOr("--device", "phone");
  options.seed = static_cast<uint64_t>(
      cl.IntegerIn("--seed", 0, std::numeric_limits<long long>::max(), &error).value_or(1));
  std::string atScreen = cl.ValueOr("--at-screen", "");
  if (auto shot = cl.Value("--screenshot")) {
    options.screenshotPath = *shot;
    options.screenshotAfter = cl.NumberIn("--after", 0, kAtScreenBound, &error).value_or(atScreen.empty() ? 3 : kAtScreenBound);
  } else if (!atScreen.empty()) {
    error = "--at-screen needs --screenshot FILE";
  }
  if (auto msaa = cl.IntegerIn("--msaa", 0, 16, &error)) options.msaaSamples = static_cast<int>(*msaa);
  if (auto fps = cl.Value("--fps"); fps && !engine::WindowOptions::ParseFps(*fps, options.maxFps))
    error = "--fps expects frames per second from 1 to 1000, got '" + *fps + "'";
  options.barColor = kTrayEdgeColour;
  if (auto size = cl.Value("--size")) {
    size_t x = size->find('x');
    auto w = x == std::string::npos ? std::nullopt : CommandLine::ParseInteger(std::string_view(*size).substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : CommandLine::ParseInteger(std::string_view(*size).substr(x + 1));
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
      if (error.empty()) error = "--size expects WxH with each from 16 to 8192, got '" + *size + "'";
    } else {
      options.width = static_cast<int>(*w);
      options.height = static_cast<int>(*h);
    }
  }
  if (!engine::Display::FindProfile(options.device)) error = "unknown device '" + options.device + "'";
  DesignerShortcut::Options shortcut;
  shortcut.level = static_cast<int>(cl.IntegerIn("--level", 1, GameData::MAX_LEVEL_INDEX + 1, &error).value_or(0));
  shortcut.resume = cl.Has("--resume");
  shortcut.holdObject = cl.Has("--hold");
  bool journey = cl.Has("--autoplay") && cl.Has("--journey");
  JourneyOptions journeyOptions;
  if (journey && error.empty()) JourneyOptionsFrom(cl, journeyOptions, &error);
  // The bot's levels in front of the viewer: --levels A-B (or --level N alone), else
  // --count N from the stored progress.
  bool autoplay = cl.Has("--autoplay") && !journey;
  AutoplayOptions autoplayOptions;
  if (autoplay && error.empty() && AutoplayOptionsFrom(cl, autoplayOptions, &error) && shortcut.level > 0 &&
      !cl.Value("--levels")) {
    autoplayOptions.fromStoredProgress = false;
    autoplayOptions.firstLevel = autoplayOptions.lastLevel = shortcut.level;
  }
  if (autoplay) shortcut = {};  // the runner starts the levels itself
  if (!error.empty()) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }

  if (!atScreen.empty())
    options.screenshotWhen = [atScreen] {
      // The ad layer's test creative is no screen of the state machine: it is named by its kind.
      if (atScreen == "Interstitial" || atScreen == "RewardedVideo") {
        Pelorin::Ads::AdsManager* ads = Pelorin::Ads::AdsManager::I();
        Pelorin::Ads::TestAdCreative* creative = Pelorin::Ads::TestAdCreative::I();
        return ads && creative && creative->IsShowing() && ads->AdOnScreen().onScreen &&
               atScreen == Pelorin::Ads::AdsTypeName(ads->AdOnScreen().type);
      }
      StateManager* states = StateManager::I();
      return states && ScreenWatch::FullyOpenName(*states) == atScreen;
    };

  // On the heap: in the browser the page's main loop keeps them after this returns.
  auto app = std::make_unique<engine::WindowApp>(options);
  if (!app->Open(error)) {
    noWindow = true;
    if (app->noDisplay()) {
      std::fprintf(stderr, "twinfall: %s; --headless plays without a window\n", error.c_str());
      return engine::WindowApp::EXIT_NO_DISPLAY;
    }
    std::fprintf(stderr, "twinfall: no window: %s\n", error.c_str());
    return app->noGl() ? engine::WindowApp::EXIT_NO_GL : engine::WindowApp::EXIT_ERROR;
  }
  auto scene = std::make_unique<engine::Scene>(engine::SceneOptions{options.seed});
  if (const auto* profile = engine::Display::FindProfile(options.device)) scene->display().Apply(*profile);
  app->Attach(*scene);
#ifdef TWINFALL_DEBUG_TOOLS
  // The developers' panels (F1); a picture shows them only when the settings open them.
  auto overlay = std::make_unique<engine::ImGuiOverlay>();  // outlives the window
  if (options.screenshotPath.empty() || DebugTools::OpenAtStart()) app->SetOverlay(overlay.get());
#endif
  // Screenshots are silent and still: no sound device, no rumble, no browser.
  if (options.screenshotPath.empty()) {
    // One line for a machine without sound (the log, when on, has said it already).
    if (!scene->GetSystem<engine::AudioEngine>().UseOpenAL() && !engine::Log::Enabled())
      std::fprintf(stderr, "twinfall: no sound device; playing silently\n");
    scene->GetSystem<engine::Haptics>().UseSdl();
    if (!journey) scene->GetSystem<engine::Shell>().UseSdl();
  }
  if (StartsWithLoadingScreen(cl)) {
    StartWithLoadingScreen(*scene, cl.Has("--verbose"), cl.ValueOr("--remote-config", ""),
                           cl.ValueOr("--popup", ""));
  } else {
    // The level's texts are right from the first frame of the bot's first level.
    if (autoplay && !autoplayOptions.fromStoredProgress) GameData::SetCurrentLevel(autoplayOptions.firstLevel - 1);
    DesignerShortcut::BuildScene(*scene, shortcut);
    if (autoplay) StateManager::I()->firstStateName = "Game";
    if (journey) {
      scene->CreateGameObject("AutoPlayer")
          ->AddComponent<AutoPlayer>(AutoPlayer::Skill{journeyOptions.tapsPerSecond, journeyOptions.errorRate},
                                     journeyOptions.seed * 7919 + 1);
      JourneyBot::Options bo;
      bo.policy = journeyOptions.policy;
      bo.count = cl.Has("--count") ? journeyOptions.count : 0;
      bo.maxSeconds = 1e12;
      bo.print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      };
      scene->CreateGameObject("JourneyBot")->AddComponent<JourneyBot>(bo);
    }
    if (autoplay) {
      scene->CreateGameObject("AutoPlayer")
          ->AddComponent<AutoPlayer>(AutoPlayer::Skill{autoplayOptions.tapsPerSecond, autoplayOptions.errorRate},
                                     autoplayOptions.seed * 7919 + 1);
      scene->CreateGameObject("AutoplayLevelRunner")
          ->AddComponent<AutoplayLevelRunner>(autoplayOptions, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
          });
    }
  }
  // The window tells the player once when progress cannot be saved (a full disk, a
  // locked store); a headless run prints the same notice on stderr instead.
  scene->CreateGameObject("SaveNoticeToast")->AddComponent<SaveNoticeToast>();
  if (cl.Has("--probe")) scene->CreateGameObject("PairProbe")->AddComponent<PairProbe>();
  // A player's first start asks for tracking consent once; shortcuts and bots go straight in.
  if (options.screenshotPath.empty() && !journey && !autoplay && !DesignerShortcut::StartsLevel(shortcut))
    ATTController::ShowIfNeeded({});
  // Closing the window is the app going to the background first: the unfinished level
  // and the framework's records are kept.
  engine::Scene* game = scene.get();
  engine::WindowApp* window = app.get();  // alive until after atEnd
  (void)window;
  return engine::RunWindowScene(std::move(app), std::move(scene), [=](int code) {
    game->SendApplicationFocus(false);
    game->SendApplicationPause(true);
    SaveGameManager::I()->SaveChanged();
    GameData::SavePoint();
    if (SaveHealth::Unsaved()) {
      std::fprintf(stderr, "twinfall: progress was not saved (%s)\n", engine::PrefStore::ProblemName(SaveHealth::Problem()));
      if (code == 0) code = 1;
    }
#ifdef TWINFALL_DEBUG_TOOLS
    window->SetOverlay(nullptr);
#endif
    return code;
  });
}
