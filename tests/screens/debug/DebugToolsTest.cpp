/*
 * Drives the debug tools from outside and then searches built executables for traces of them. The
 * preferences editor is used as a plain object: a test fills its key, slider and text fields, then
 * calls the update method that reads them. The cheat component needs a scene, frames and simulated
 * presses, while the frame-rate display just takes ticks. The last test runs shell tools on two
 * binaries named by macros, so its result depends on what has been built on disk.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/storage/PrefStore.h"
#include "screens/StateGame.h"
#include "screens/debug/CheatManager.h"
#include "screens/debug/FPSDisplay.h"
#include "screens/debug/PlayerPrefsEditor.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdio>
#include <filesystem>
#include <string>

using engine::PlayerPrefs;

namespace {

TEST(PlayerPrefsEditorTest, ShowsAndWritesAValueByItsType) {
  testing_support::HeadlessWorld world;
  PlayerPrefsEditor e;
  e.inputKey = "coins";
  e.UpdatePlayerPrefsValue();
  EXPECT_EQ(e.inputCurrentValue, "");  // no such key: nothing shown
  // The type is applied before the text is entered, and the result is what the editor shows
  // afterwards. A rejected input therefore appears as the earlier value: "4x2" after "42" still
  // returns "42".
  auto set = [&](int type, const char* typed) {
    e._slider = type;
    e.UpdateValueType();
    e.inputValue = typed;
    e.OnEditValue();
    return e.inputCurrentValue;
  };
  EXPECT_EQ(set(1, "42"), "42");
  EXPECT_EQ(e.txtCurrentValueType, "INT");
  EXPECT_EQ(set(1, "4x2"), "42");  // a number that does not read is not written
  EXPECT_EQ(set(1, ""), "42");     // nothing typed: nothing written
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
  // The same key read as another type has no value of that type.
  e._slider = 2;
  e.UpdateValueType();
  EXPECT_EQ(e.inputCurrentValue, "NO DATA!!!");
  e._slider = 0;
  e.UpdateValueType();
  EXPECT_EQ(e.inputCurrentValue, "NO DATA!!!");
  EXPECT_EQ(set(2, "2.5"), "2.500000");
  // Standard float parsing accepts "nan", so reading as a number is not enough to be stored; the
  // earlier 2.5 has to survive.
  EXPECT_EQ(set(2, "nan"), "2.500000");
  EXPECT_EQ(set(0, "hello"), "hello");
}

TEST(CheatManagerTest, CheatsChangeNothingUnlessSwitchedOn) {
  {
    testing_support::HeadlessWorld world;
    GameData::SetCurrentLevel(6);
    world.scene().CreateGameObject("cheats")->AddComponent<CheatManager>();
    world.StepFrames(2);
    EXPECT_EQ(GameData::GetCurrentLevel(), 6);
    EXPECT_FALSE(CheatManager::ENABLE_CHEAT);
  }
  // On: starts flip between a big level and the tutorial; a 5 s hold jumps to 15.
  testing_support::HeadlessWorld world;
  GameData::SetCurrentLevel(6);
  auto* go = world.scene().CreateGameObject("cheats");
  // The object stays inactive while the component is added, so enableCheat is already set when
  // activation and the next frame start it.
  go->SetActive(false);
  auto* cheats = go->AddComponent<CheatManager>();
  cheats->enableCheat = true;
  go->SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(GameData::GetCurrentLevel(), 11);
  EXPECT_TRUE(GameData::IsFinishTutorial());
  cheats->Start();
  EXPECT_EQ(GameData::GetCurrentLevel(), 0);
  world.PointerDown({100, 100});
  world.AdvanceSeconds(3.5);
  world.PointerUp({100, 100});
  world.StepFrames(2);
  EXPECT_EQ(GameData::GetCurrentLevel(), 0);  // 3 s: the tutorial
  EXPECT_FALSE(GameData::IsFinishTutorial());
  world.PointerDown({100, 100});
  world.AdvanceSeconds(5.2);
  world.PointerUp({100, 100});
  world.StepFrames(2);
  EXPECT_EQ(GameData::GetCurrentLevel(), 15);
  cheats->SetCheatLayout(true);
  EXPECT_TRUE(StateGame::isCheating);
  cheats->SetCheatLayout(false);
  // The switch is static and outlives this world, so it is cleared for tests that run later in the
  // same process.
  CheatManager::ENABLE_CHEAT = false;
}

TEST(FPSDisplayTest, LabelAndColourFollowTheSmoothedFrameTime) {
  ZembraLibs::FPSDisplay fps;
  // Repeated ticks let the smoothed value settle: 1000 / 60 is 16.67 ms, shown as 16.7. The same
  // object is then fed 25 ms and 33.3 ms frames, so the smoothing must also let go of the faster
  // ones.
  for (int i = 0; i < 200; ++i) fps.Tick(1.0f / 60);
  EXPECT_EQ(fps.Label(), "16.7 ms (60 fps)");
  EXPECT_EQ(fps.ColourIndex(), 0);
  for (int i = 0; i < 200; ++i) fps.Tick(1.0f / 40);
  EXPECT_EQ(fps.ColourIndex(), 1);
  for (int i = 0; i < 200; ++i) fps.Tick(1.0f / 30);
  EXPECT_EQ(fps.ColourIndex(), 2);
}

// What `nm` and the text of a binary say about the debug tools.
int DebugToolTraces(const std::string& binary) {
  // Each grep -c prints its count on a line of its own, even when it is 0, and the loop below adds
  // the two. The second grep looks for literal texts, which remain when a binary has no symbols
  // for nm to list. A failed popen gives -1, which fails both expectations in the test.
  std::string command = "nm -C '" + binary + "' 2>/dev/null | grep -c -E "
                        "'CheatManager|PlayerPrefsEditor|FPSDisplay|DebugTools|DebugUi|ImGui'; "
                        "grep -c -a -E 'NO DATA!!!|DATA NOT FOUND!!!|cheat manager touch down' '" + binary + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  int total = 0, n = 0;
  while (std::fscanf(p, "%d", &n) == 1) total += n;
  pclose(p);
  return total;
}

TEST(DebugToolsBuildTest, OnlyBuildsThatEnableThemCarryTheDebugTools) {
  EXPECT_GT(DebugToolTraces(TWINFALL_DEV_BINARY), 0);  // this build has them
  // For a path that does not exist the counts would also add up to 0 and the check below would
  // pass, so a missing release build has to skip the test.
  if (!std::filesystem::exists(TWINFALL_RELEASE_BINARY))
    GTEST_SKIP() << "no release build at " << TWINFALL_RELEASE_BINARY
                 << " (cmake --preset release && cmake --build build/release --target twinfall)";
  EXPECT_EQ(DebugToolTraces(TWINFALL_RELEASE_BINARY), 0);
}

}  // namespace
