#pragma once

#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "data/TimeFromEventHelper.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "screens/StateManager.h"
#include "tests/screens/ScreensFixture.h"

#include <chrono>

namespace screens_test {

// The screens world on a calendar of its own (a fixed noon, moved by hand), with the remote
// values these popups read put back after each test.
class LevelEndTest : public ScreensTest {
 protected:
  LevelEndTest() : useWall(wall) {}
  ~LevelEndTest() override { FirebaseRemoteConfigMgr::ResetToBuiltInDefaults(); }

  // Runs a level out of time: the clock opens the time-up popup, fully open on return.
  void TimeUp(int level = 2, int stars = 0) {
    StartLevel(level);
    game->StarCount = stars;
    clock->Init(0.3f, 60);
    for (int i = 0; i < 60 * 5 && !clock->IsTimeUp(); ++i) world.StepFrames(1);
    world.AdvanceSeconds(0.5);
    ASSERT_EQ(states->TopPopup(), "TimeUp");
  }
  // The element is shown (active in the scene).
  bool Shown(const std::string& screen, const std::string& element) {
    engine::GameObject* go = Child(Screen(screen), element);
    return go && go->activeInHierarchy();
  }
  void Tap2(const std::string& screen, const std::string& element) {
    // Two taps a frame apart: the second lands while the first is being carried out.
    TapOn(screen, element);
    TapOn(screen, element);
  }

  engine::FakeWallClock wall{std::chrono::system_clock::time_point{std::chrono::hours(24 * 20000 + 12)}};
  engine::ScopedWallClock useWall;
};

}  // namespace screens_test
