/*
 * Plays ranges of levels with the bot and checks the results it returns, mostly by comparing their
 * printed lines between runs. Hooks in the options reach into a run: one changes or extends the
 * scene once it is built, the other reads counters after each level. Every run gets its own
 * headless world first, so stored progress from one cannot steer the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/CardListManager.h"
#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/WallManager.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "ui/ParticleMatchManager.h"
#include "tests/support/HeadlessWorld.h"

namespace {

std::vector<std::string> Lines(const std::vector<AutoplayResult>& results) {
  std::vector<std::string> out;
  for (auto& r : results) out.push_back(AutoplayLine(r));
  return out;
}

// Both ends are included: Levels(1, 3, 5) gives three results, for levels 1, 2 and 3 with seed 5.
AutoplayOptions Levels(int a, int b, uint64_t seed) {
  AutoplayOptions o;
  o.firstLevel = a;
  o.lastLevel = b;
  o.seed = seed;
  return o;
}

TEST(Autoplay, TheBotClearsTheFirstLevelsAndTheSameSeedGivesTheSameLines) {
  testing_support::HeadlessWorld storage;  // a fresh preference store for each run
  auto first = RunAutoplayLevels(Levels(1, 3, 5), false);
  ASSERT_EQ(first.size(), 3u);
  for (auto& r : first) EXPECT_EQ(r.result, "cleared") << AutoplayLine(r);
  EXPECT_EQ(first[0].pairs, 4);   // the tutorial
  EXPECT_EQ(first[1].pairs, 30);
  EXPECT_EQ(first[2].pairs, 20);
  EXPECT_EQ(first[2].matches, 20);
  testing_support::HeadlessWorld storage2;
  auto second = RunAutoplayLevels(Levels(1, 3, 5), false);
  EXPECT_EQ(Lines(first), Lines(second));
}

// The match burst and the collected row are only seen: a run without them (the row's
// manager and the burst's gone from the scene) plays every level the same, to the frame.
TEST(Autoplay, TheMatchBurstAndTheCollectedRowChangeNoResult) {
  // A static flag shared by the whole test program, so it is set for both runs and cleared again
  // below; left on, it would change the tests that follow.
  FirebaseRemoteConfigMgr::enableCollection = true;
  auto run = [](bool effects) {
    testing_support::HeadlessWorld storage;
    AutoplayOptions o = Levels(3, 4, 9);
    if (!effects)
      o.onSceneBuilt = [](engine::Scene& scene) {
        scene.Destroy(scene.FindObjectOfType<CardListManager>());
        scene.Destroy(scene.FindObjectOfType<ParticleMatchManager>());
      };
    int bursts = 0;
    o.afterLevel = [&bursts](engine::Scene&, const AutoplayResult&) {
      // Assigned, not added: what remains is the manager's own count after the last level. With
      // the manager destroyed, the value stays 0.
      if (ParticleMatchManager* p = ParticleMatchManager::I()) bursts = p->playedCount();
    };
    // The hook fills bursts while the levels play, so the pair is built only after the run has
    // returned.
    auto lines = Lines(RunAutoplayLevels(o, false));
    return std::pair{lines, bursts};
  };
  auto [with, bursts] = run(true);
  auto [without, none] = run(false);
  FirebaseRemoteConfigMgr::enableCollection = false;
  EXPECT_EQ(bursts, 50) << "one burst per match";
  EXPECT_EQ(none, 0);
  EXPECT_EQ(with, without);
}

TEST(Autoplay, ASlowBotRunsOutOfTime) {
  testing_support::HeadlessWorld storage;
  AutoplayOptions o = Levels(3, 3, 2);
  // 1 / 0.15 is about 6.7 s per tap and a match takes two taps, so the 20 pairs of level 3 would
  // need some 267 s.
  o.tapsPerSecond = 0.15f;  // one tap every six seconds
  auto results = RunAutoplayLevels(o, false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].result, "timeup");
  EXPECT_GT(results[0].pairsLeft, 0);
}

TEST(Autoplay, SummaryJsonAndLines) {
  AutoplayResult cleared{12, "cleared", 64, 64, 31.44f, 3, 0};
  // The numbers disagree on purpose of the check: 80 pairs less 10 matches would be 70, so the 5
  // printed must come from the pairs-left field itself.
  AutoplayResult timeup{13, "timeup", 80, 10, 0, 0, 5};
  EXPECT_EQ(AutoplayLine(cleared), "level 12: cleared pairs=64 matches=64 time_left=31.4 stars=3");
  EXPECT_EQ(AutoplayLine(timeup), "level 13: timeup pairs_left=5");
  EXPECT_EQ(AutoplaySummaryJson({cleared, timeup}),
            R"({"levels":[{"level":12,"result":"cleared","pairs":64,"matches":64,"time_left":31.4,"stars":3},)"
            R"({"level":13,"result":"timeup","pairs":80,"pairs_left":5}]})");
}

// Counts, twice a second, resting objects that are outside the walls.
class WallWatcher : public engine::Component {
 public:
  int escapes = 0;
  void Update() override {
    if (engine::Time::frameCount() % 30 != 0) return;
    for (DragableObject* d : GameLogicController::I()->DragableObjects()) {
      // Both conditions are needed to excuse an object: one below the limit with no tween running
      // is counted, and so is a tweened one that is outside elsewhere. An object that stays out is
      // counted again at each sample.
      bool flyingIn = d->transform().position().z < WallManager::I()->BotLimit() && engine::DOTween::IsTweening(&d->transform());
      if (!flyingIn && d->IsOut()) ++escapes;
    }
  }
};

// A long run of the bot: no object may ever end a level outside the walls.
// Set TWINFALL_SOAK=1 to run it (it plays 50 levels).
TEST(AutoplaySoak, FiftyLevelsWithNothingOutsideTheWalls) {
  // Only the presence of the variable matters, so even TWINFALL_SOAK=0 starts the long run.
  if (!std::getenv("TWINFALL_SOAK")) GTEST_SKIP() << "set TWINFALL_SOAK=1 to run the soak";
  testing_support::HeadlessWorld storage;
  AutoplayOptions o = Levels(2, 51, 11);
  WallWatcher* watcher = nullptr;
  o.onSceneBuilt = [&watcher](engine::Scene& s) { watcher = s.CreateGameObject("watcher")->AddComponent<WallWatcher>(); };
  int outside = 0, escapes = 0;
  o.afterLevel = [&](engine::Scene&, const AutoplayResult& r) {
    // Copied out while the watcher's scene is still there, so the final check does not touch the
    // component after the run.
    escapes = watcher->escapes;
    for (DragableObject* d : GameLogicController::I()->DragableObjects())
      if (d->IsOut()) {
        ++outside;
        ADD_FAILURE() << "level " << r.level << ": an object ended outside the walls";
      }
  };
  auto results = RunAutoplayLevels(o, false);
  EXPECT_EQ(results.size(), 50u);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(escapes, 0) << "objects seen outside the walls while resting";
}

}  // namespace
