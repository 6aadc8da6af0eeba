#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "core/AutoPlayer.h"
#include "core/ClockController.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/LevelFailSupporter.h"
#include "data/GameData.h"
#include "data/SaveGameManager.h"
#include "engine/app/FrameLoop.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace {

// A level the bot cannot finish (no clock, nothing it can tap) is given up after this.
constexpr double kMaxSecondsPerLevel = 20 * 60;

double OneDecimal(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

}  // namespace

std::string AutoplayLine(const AutoplayResult& r) {
  char buf[160];
  if (r.result == "cleared")
    std::snprintf(buf, sizeof buf, "level %d: cleared pairs=%d matches=%d time_left=%.1f stars=%d", r.level,
                  r.pairs, r.matches, r.timeLeft, r.stars);
  else
    std::snprintf(buf, sizeof buf, "level %d: %s pairs_left=%d", r.level, r.result.c_str(), r.pairsLeft);
  return buf;
}

std::string AutoplaySummaryJson(const std::vector<AutoplayResult>& results) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const auto& r : results) {
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["result"] = r.result;
    j["pairs"] = r.pairs;
    if (r.result == "cleared") {
      j["matches"] = r.matches;
      j["time_left"] = OneDecimal(r.timeLeft);
      j["stars"] = r.stars;
    } else {
      j["pairs_left"] = r.pairsLeft;
    }
    levels.push_back(std::move(j));
  }
  nlohmann::ordered_json out;
  out["levels"] = std::move(levels);
  return out.dump();
}

std::vector<AutoplayResult> RunAutoplayLevels(const AutoplayOptions& o, bool print) {
  std::vector<AutoplayResult> results;
  ResetSessionStatics();
  engine::Scene scene(engine::SceneOptions{o.seed});
  if (const auto* profile = engine::Display::FindProfile(o.device)) scene.display().Apply(*profile);
  BuildGameScene(scene);
  // Nothing is drawn and nobody reads the frame counts: plan no frames.
  scene.GetSystem<engine::RenderWorld>().SetPlanWithoutBackend(false);
  scene.CreateGameObject("AutoPlayer")
      ->AddComponent<AutoPlayer>(AutoPlayer::Skill{o.tapsPerSecond, o.errorRate}, o.seed * 7919 + 1);
  if (o.onSceneBuilt) o.onSceneBuilt(scene);
  engine::HeadlessClock clock;
  engine::FrameLoop loop(scene, clock);
  loop.StepFrames(2);  // managers start and build the catalogue

  GameManager* gm = GameManager::I();
  GameLogicController* logic = GameLogicController::I();
  ClockController* levelClock = ClockController::I();
  const char* popup = nullptr;
  gm->onAfterClearPopup = [&popup](const char* p) { popup = p; };

  int levelsToPlay = o.fromStoredProgress ? o.count : o.lastLevel - o.firstLevel + 1;
  if (!o.fromStoredProgress) GameData::SetCurrentLevel(o.firstLevel - 1);
  bool restart = false;
  for (int n = 0; n < levelsToPlay; ++n) {
    if (!o.fromStoredProgress) GameData::SetCurrentLevel(o.firstLevel - 1 + n);
    popup = nullptr;
    int matchesBefore = logic->totalMatches;
    gm->StartNewLevel(restart);
    AutoplayResult r;
    r.level = gm->CurrentLevel() + 1;
    r.pairs = gm->CurrentLevel() == 0 ? static_cast<int>(logic->DragableObjects().size()) / 2 : gm->ObjectCount();
    bool sawComplete = false;
    double start = scene.time().time;
    while (!popup && !levelClock->IsTimeUp() && scene.time().time - start < kMaxSecondsPerLevel) {
      loop.Step();
      if (!sawComplete && logic->IsComplete()) {
        sawComplete = true;
        r.timeLeft = levelClock->RemainTime();
      }
    }
    r.matches = logic->totalMatches - matchesBefore;
    if (popup) {
      r.result = "cleared";
      r.stars = StateGame::I()->StarCount;
      restart = false;
      GameLogicController::ObjectCountToSubtract = 0;
    } else {
      r.result = levelClock->IsTimeUp() ? "timeup" : "stuck";
      logic->UpdatePairCount();
      r.pairsLeft = logic->PairCount();
      // A returning player who failed restarts the level with the relief it earns.
      GameData::IncreaseLevelFailCount();
      GameLogicController::ObjectCountToSubtract =
          LevelFailSupporter::GetObjectWillSubtract(static_cast<int>(logic->DragableObjects().size()));
      restart = true;
    }
    if (o.afterLevel) o.afterLevel(scene, r);
    StateManager::I()->ExitPopUpAll();
    StateManager::I()->DisableShield();
    results.push_back(r);
    if (print) {
      std::printf("%s\n", AutoplayLine(r).c_str());
      std::fflush(stdout);
    }
  }
  // Quitting keeps what changed in the framework's records, as going to the background does.
  SaveGameManager::I()->SaveChanged();
  return results;
}

int RunAutoplay(const CommandLine& cl) {
  AutoplayOptions o;
  std::string error;
  o.seed = static_cast<uint64_t>(cl.Integer("--seed", &error).value_or(1));
  if (auto levels = cl.Value("--levels")) {
    int a = 0, b = 0;
    char dash = 0;
    if (std::sscanf(levels->c_str(), "%d%c%d", &a, &dash, &b) != 3 || dash != '-' || a < 1 || b < a) {
      std::fprintf(stderr, "twinfall: --levels expects A-B with 1 <= A <= B, got '%s'\n", levels->c_str());
      return 2;
    }
    o.firstLevel = a;
    o.lastLevel = b;
  } else if (auto count = cl.Integer("--count", &error)) {
    if (*count < 1) error = "--count must be at least 1";
    o.fromStoredProgress = true;
    o.count = static_cast<int>(*count);
  } else if (error.empty()) {
    o.fromStoredProgress = true;
    o.count = 3;
  }
  if (auto rate = cl.Value("--taps-per-second")) o.tapsPerSecond = std::strtof(rate->c_str(), nullptr);
  if (auto rate = cl.Value("--skill")) o.tapsPerSecond = std::strtof(rate->c_str(), nullptr);
  if (auto e = cl.Value("--error-rate")) o.errorRate = std::strtof(e->c_str(), nullptr);
  if (auto d = cl.Value("--device")) o.device = *d;
  if (!error.empty() || !(o.tapsPerSecond > 0) || !(o.errorRate >= 0 && o.errorRate <= 1)) {
    std::fprintf(stderr, "twinfall: %s\n",
                 error.empty() ? "--skill must be above 0 and --error-rate within 0..1" : error.c_str());
    return 2;
  }
  if (!engine::Display::FindProfile(o.device)) {
    std::fprintf(stderr, "twinfall: unknown device '%s' (phone, notch, tablet)\n", o.device.c_str());
    return 2;
  }
  auto results = RunAutoplayLevels(o, true);
  std::printf("%s\n", AutoplaySummaryJson(results).c_str());
  return 0;
}
