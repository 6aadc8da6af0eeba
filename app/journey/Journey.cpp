/*
 * Plays levels with a bot and no window, on simulated time. RunJourney turns the command line into
 * options and hands them to RunJourneyHeadless, which builds the game scene, adds the AutoPlayer
 * and the JourneyBot, steps frames until the bot is finished and then saves. The exit code is 2
 * for bad options, 1 for a bot error or unsaved progress, else 0.
 */
#include "app/journey/Journey.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/journey/JourneyBot.h"
#include "core/AutoPlayer.h"
#include "data/GameData.h"
#include "data/SaveGameManager.h"
#include "data/SaveHealth.h"
#include "engine/app/FrameLoop.h"
#include "engine/platform/Display.h"
#include "engine/platform/WallClock.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"

// An absent option leaves the caller's value in o, except the seed, which becomes 1. On false, o
// may already be partly filled.
bool JourneyOptionsFrom(const CommandLine& cl, JourneyOptions& o, std::string* error) {
  std::string e;
  o.seed = static_cast<uint64_t>(cl.IntegerIn("--seed", 0, std::numeric_limits<long long>::max(), &e).value_or(1));
  if (auto count = cl.IntegerIn("--count", 1, GameData::MAX_LEVEL_INDEX + 1, &e)) o.count = static_cast<int>(*count);
  if (auto rate = cl.NumberIn("--skill", 0.01, 1000, &e)) o.tapsPerSecond = static_cast<float>(*rate);
  if (auto rate = cl.NumberIn("--error-rate", 0, 1, &e)) o.errorRate = static_cast<float>(*rate);
  if (auto d = cl.Value("--device")) o.device = *d;
  if (auto p = cl.Value("--policy"); p && e.empty()) JourneyPolicy::Parse(*p, o.policy, &e);
  // Phrased as negations so that NaN, which fails every comparison, is refused too.
  if (e.empty() && (!(o.tapsPerSecond > 0) || !(o.errorRate >= 0 && o.errorRate <= 1)))
    e = "--skill must be above 0 and --error-rate within 0..1";
  if (e.empty() && !engine::Display::FindProfile(o.device))
    e = "unknown device '" + o.device + "' (phone, notch, tablet)";
  if (error) *error = e;
  return e.empty();
}

JourneyResult RunJourneyHeadless(const JourneyOptions& o,
                                 const std::function<void(const std::string&)>& print) {
  JourneyResult result;
  ResetSessionStatics();
  SaveHealth::Reset();
  // Declared before the scene, so the fake clock is in place while the scene is built and until it
  // is destroyed.
  engine::FakeWallClock wall{std::chrono::system_clock::time_point{std::chrono::seconds{kJourneyStartUnixSeconds}}};
  engine::ScopedWallClock useWall(wall);
  engine::Scene scene(engine::SceneOptions{o.seed});
  if (const auto* profile = engine::Display::FindProfile(o.device)) scene.display().Apply(*profile);
  BuildGameScene(scene);
  scene.GetSystem<engine::RenderWorld>().SetPlanWithoutBackend(false);
  // The player's seed follows from the scene's but never equals it: seed 1 gives 7920.
  scene.CreateGameObject("AutoPlayer")
      ->AddComponent<AutoPlayer>(AutoPlayer::Skill{o.tapsPerSecond, o.errorRate}, o.seed * 7919 + 1);
  JourneyBot::Options bo;
  bo.policy = o.policy;
  bo.count = o.count;
  // Captures by reference: result and print must outlive the scene that holds the bot.
  bo.print = [&](const std::string& line) {
    result.lines.push_back(line);
    if (print) print(line);
  };
  JourneyBot* bot = scene.CreateGameObject("JourneyBot")->AddComponent<JourneyBot>(bo);
  if (o.onSceneBuilt) o.onSceneBuilt(scene);
  engine::HeadlessClock clock;
  engine::FrameLoop loop(scene, clock);
  const auto start = wall.Now();
  while (!bot->finished()) {
    // Wall time is recomputed from the start rather than added up, so it cannot drift: at 90
    // simulated seconds it reads start plus 90. It is set before the step, so the frame's code
    // sees it.
    wall.Set(start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(scene.time().unscaledTime)));
    loop.Step();
  }
  // Quitting is going to the background first: an unfinished level and the framework's
  // records are kept, as when the window is closed.
  loop.SetApplicationPaused(true);
  SaveGameManager::I()->SaveChanged();
  GameData::SavePoint();
  // Comes after the save, so a failed run still stores its progress; its lines are returned but
  // the summary stays empty.
  if (!bot->error().empty()) {
    result.error = bot->error();
    result.exitCode = 1;
    return result;
  }
  result.summary = bot->SummaryJson();
  return result;
}

int RunJourney(const CommandLine& cl) {
  JourneyOptions o;
  std::string error;
  if (!JourneyOptionsFrom(cl, o, &error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  JourneyResult r = RunJourneyHeadless(o, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  if (r.exitCode != 0) {
    std::fprintf(stderr, "twinfall: %s\n", r.error.c_str());
    return r.exitCode;
  }
  std::printf("%s\n", r.summary.c_str());
  // What the player earned must be on disk, or the run says so and fails.
  PrintSaveNotices();
  // The summary is already printed by now, so a run can show one and still return 1.
  if (SaveHealth::Unsaved()) {
    std::fprintf(stderr, "twinfall: progress was not saved (%s)\n", engine::PrefStore::ProblemName(SaveHealth::Problem()));
    return 1;
  }
  return 0;
}
