#include <gtest/gtest.h>

#include "app/AutoplayLevelRunner.h"
#include "app/GameScene.h"
#include "core/AutoPlayer.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/StateManager.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

// The bot's levels as the window plays them: one after the other through the game's own
// screens, each level's popup left up for a moment, the last one left up for good.
TEST(AutoplayLevelRunner, PlaysTheLevelsInTurnAndLeavesTheLastPopupUp) {
  testing_support::HeadlessWorld world(4);
  ResetSessionStatics();
  BuildGameScene(world.scene());
  AutoplayOptions o;
  o.firstLevel = 1;
  o.lastLevel = 2;
  o.seed = 4;
  world.scene().CreateGameObject("AutoPlayer")->AddComponent<AutoPlayer>(AutoPlayer::Skill{6, 0}, 4 * 7919 + 1);
  std::vector<std::string> printed;
  auto* runner = world.scene().CreateGameObject("Runner")->AddComponent<AutoplayLevelRunner>(
      o, [&printed](const std::string& line) { printed.push_back(line); });
  StateManager* states = StateManager::I();
  double firstEnded = -1, secondStarted = -1;
  for (int frame = 0; frame < 60 * 600 && !runner->finished(); ++frame) {
    world.StepFrames(1);
    if (firstEnded < 0 && printed.size() == 1) firstEnded = world.time();
    if (secondStarted < 0 && GameManager::I()->CurrentLevel() == 1) secondStarted = world.time();
  }
  ASSERT_TRUE(runner->finished());
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].rfind("level 1: cleared pairs=4 matches=4", 0), 0u) << printed[0];
  EXPECT_EQ(printed[1].rfind("level 2: cleared pairs=30 matches=30", 0), 0u) << printed[1];
  // The first level's popup stayed up for its moment before the next level began.
  EXPECT_NEAR(secondStarted - firstEnded, AutoplayLevelRunner::SHOW_SECONDS, 2.0 / 60);
  world.AdvanceSeconds(5);
  EXPECT_FALSE(states->showingPopups().empty()) << "the last popup stays";
  EXPECT_EQ(GameData::GetCurrentLevel(), 2);
}

}  // namespace
