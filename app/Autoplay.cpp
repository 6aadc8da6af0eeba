/*
 * Plays levels with the bot in a scene nobody sees and turns each one into a result, a printed
 * line and an entry of a JSON summary. RunAutoplay reads the options, RunAutoplayLevels builds one
 * scene and steps it frame by frame through the levels, and the exit code tells whether the
 * progress was saved. The levels share that scene, the manager singletons and static game data, so
 * how one level ends (the restart flag, the objects to subtract) decides how the next one starts.
 * The session statics are reset before the scene is built, and the managers get two frames before
 * the first level.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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
#include "data/SaveHealth.h"
#include "engine/app/FrameLoop.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "ui/Localization.h"

namespace {

// A level the bot cannot finish (no clock, nothing it can tap) is given up after this.
constexpr double kMaxSecondsPerLevel = 20 * 60;

// Rounds in double, because a float merely widened would show a tail of stray digits in the JSON:
// 12.34f becomes 123.4, then 123, then 12.3.
double OneDecimal(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

}  // namespace

// Time and stars are given for a cleared level only; the other results name the pairs still on the
// board. Text beyond the buffer is cut, not overrun.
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
  // The ordered variant keeps keys in the order they are added, so the summary's layout follows
  // the assignments below.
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

void PrintSaveNotices() {
  // TakeNotice hands out one notice per call, so the loop goes on until it answers None.
  for (auto n = SaveHealth::TakeNotice(); n != SaveHealth::Notice::None; n = SaveHealth::TakeNotice())
    std::fprintf(stderr, "twinfall: %s\n", Tr(SaveHealth::TextKey(n, SaveHealth::Problem())).c_str());
}

std::vector<AutoplayResult> RunAutoplayLevels(const AutoplayOptions& o, bool print) {
  std::vector<AutoplayResult> results;
  ResetSessionStatics();
  SaveHealth::Reset();
  engine::Scene scene(engine::SceneOptions{o.seed});
  // A device name without a profile leaves the display as the scene made it. AutoplayOptionsFrom
  // refuses such names, but a direct caller can pass one.
  if (const auto* profile = engine::Display::FindProfile(o.device)) scene.display().Apply(*profile);
  BuildGameScene(scene);
  // Nothing is drawn and nobody reads the frame counts: plan no frames.
  scene.GetSystem<engine::RenderWorld>().SetPlanWithoutBackend(false);
  // The bot's seed is derived from the run's seed, so the same run seed gives the same bot: seed 1
  // gives 7920 and seed 0 gives 1.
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
  // The callback fires while frames are stepped. A popup that is no longer null is what marks the
  // level as cleared.
  gm->onAfterClearPopup = [&popup](const char* p) { popup = p; };

  // Both ends of the range count: levels 3 to 7 are 5 levels.
  int levelsToPlay = o.fromStoredProgress ? o.count : o.lastLevel - o.firstLevel + 1;
  if (!o.fromStoredProgress) GameData::SetCurrentLevel(o.firstLevel - 1);
  bool restart = false;
  for (int n = 0; n < levelsToPlay; ++n) {
    // Level numbers start at 1 and indices at 0: with firstLevel 3, n = 1 sets index 3, which is
    // level 4. A range moves on after a failed level too, while stored progress leaves the current
    // level to the game.
    if (!o.fromStoredProgress) GameData::SetCurrentLevel(o.firstLevel - 1 + n);
    popup = nullptr;
    // totalMatches is not reset here between levels, so the level's own matches are the difference
    // from this value.
    int matchesBefore = logic->totalMatches;
    gm->StartNewLevel(restart);
    AutoplayResult r;
    r.level = gm->CurrentLevel() + 1;
    // The first level's pairs are counted from the objects on the board, two to a pair; later
    // levels take the manager's count.
    r.pairs = gm->CurrentLevel() == 0 ? static_cast<int>(logic->DragableObjects().size()) / 2 : gm->ObjectCount();
    bool sawComplete = false;
    double start = scene.time().time;
    // Ends on the popup, on the clock running out, or after 1200 seconds of scene time, which is
    // not wall time.
    while (!popup && !levelClock->IsTimeUp() && scene.time().time - start < kMaxSecondsPerLevel) {
      loop.Step();
      // The remaining time is taken on the first frame the board is complete, since the popup that
      // ends the loop may come frames later.
      if (!sawComplete && logic->IsComplete()) {
        sawComplete = true;
        r.timeLeft = levelClock->RemainTime();
      }
    }
    r.matches = logic->totalMatches - matchesBefore;
    // The popup is tested before the clock, so a level that has both counts as cleared.
    if (popup) {
      r.result = "cleared";
      r.stars = StateGame::I()->StarCount;
      restart = false;
      GameLogicController::ObjectCountToSubtract = 0;
    } else {
      r.result = levelClock->IsTimeUp() ? "timeup" : "stuck";
      // The pairs are recounted first, so that PairCount reflects the board as the level left it.
      logic->UpdatePairCount();
      r.pairsLeft = logic->PairCount();
      // A returning player who failed restarts the level with the relief it earns.
      GameData::IncreaseLevelFailCount();
      GameLogicController::ObjectCountToSubtract =
          LevelFailSupporter::GetObjectWillSubtract(static_cast<int>(logic->DragableObjects().size()));
      restart = true;
    }
    // Runs before the popups are closed, so the callback still sees the end of the level.
    if (o.afterLevel) o.afterLevel(scene, r);
    StateManager::I()->ExitPopUpAll();
    StateManager::I()->DisableShield();
    results.push_back(r);
    if (print) {
      std::printf("%s\n", AutoplayLine(r).c_str());
      // Flushed per level, so that a reader behind a pipe sees progress while the run goes on.
      std::fflush(stdout);
      PrintSaveNotices();
    }
  }
  // Quitting keeps what changed in the framework's records, as going to the background does,
  // and is the last save point for the preferences.
  SaveGameManager::I()->SaveChanged();
  GameData::SavePoint();
  if (print) PrintSaveNotices();
  return results;
}

// Every reader adds its complaint to the same string, which is checked once near the end. `error`
// must therefore be non-null and empty on entry, and on false `o` may already be partly filled.
bool AutoplayOptionsFrom(const CommandLine& cl, AutoplayOptions& o, std::string* error) {
  std::string& e = *error;
  const long long maxLevel = GameData::MAX_LEVEL_INDEX + 1;
  o.seed = static_cast<uint64_t>(cl.IntegerIn("--seed", 0, std::numeric_limits<long long>::max(), &e).value_or(1));
  if (cl.Value("--levels")) {
    if (auto levels = cl.RangeIn("--levels", 1, maxLevel, &e)) {
      o.firstLevel = static_cast<int>(levels->first);
      o.lastLevel = static_cast<int>(levels->last);
    }
  } else {
    // Without --levels the run continues from the stored progress, for 3 levels unless --count
    // says otherwise.
    o.fromStoredProgress = true;
    o.count = static_cast<int>(cl.IntegerIn("--count", 1, maxLevel, &e).value_or(3));
  }
  if (auto rate = cl.NumberIn("--taps-per-second", 0.01, 1000, &e)) o.tapsPerSecond = static_cast<float>(*rate);
  // Sets the same field as --taps-per-second and is read after it, so --skill wins when both are
  // given.
  if (auto rate = cl.NumberIn("--skill", 0.01, 1000, &e)) o.tapsPerSecond = static_cast<float>(*rate);
  if (auto rate = cl.NumberIn("--error-rate", 0, 1, &e)) o.errorRate = static_cast<float>(*rate);
  if (auto d = cl.Value("--device")) o.device = *d;
  if (!e.empty()) return false;
  if (!engine::Display::FindProfile(o.device)) {
    e = "unknown device '" + o.device + "' (phone, notch, tablet)";
    return false;
  }
  return true;
}

// Returns 2 for wrong options, 1 when progress stayed unsaved and 0 otherwise. Levels the bot
// failed do not change the code, and the summary is printed before the save check.
int RunAutoplay(const CommandLine& cl) {
  AutoplayOptions o;
  std::string error;
  if (!AutoplayOptionsFrom(cl, o, &error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  auto results = RunAutoplayLevels(o, true);
  std::printf("%s\n", AutoplaySummaryJson(results).c_str());
  // What the player earned must be on disk, or the run says so and fails.
  if (SaveHealth::Unsaved()) {
    std::fprintf(stderr, "twinfall: progress was not saved (%s); %zu value(s) will be lost\n",
                 engine::PrefStore::ProblemName(SaveHealth::Problem()),
                 engine::PlayerPrefs::Store().status().pendingWrites);
    return 1;
  }
  return 0;
}
