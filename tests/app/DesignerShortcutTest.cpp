#include <gtest/gtest.h>

#include <string>

#include "app/DesignerShortcut.h"
#include "app/GameScene.h"
#include "data/GameData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "screens/GameState.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// `--level N` (and a screenshot taken at once, `--after 0`) shows level N from the very
// first frame: its in-game screen and its number, not the home screen of the stored level.
TEST(DesignerShortcut, TheFirstFrameAlreadyBelongsToTheChosenLevel) {
  testing_support::HeadlessWorld world;
  ResetSessionStatics();
  DesignerShortcut::Options options;
  options.level = 10;
  DesignerShortcut::BuildScene(world.scene(), options);
  world.StepFrames(1);
  StateManager* states = StateManager::I();
  auto shown = [&](const char* name) {
    GameState* s = states->FindStateByName(name);
    return s && s->Canvas() && s->Canvas()->enabled();
  };
  EXPECT_EQ(GameData::GetCurrentLevel(), 9);
  EXPECT_EQ(states->CurrentStateName(), "Game");
  EXPECT_TRUE(shown("Game"));
  EXPECT_FALSE(shown("Home"));
  ASSERT_TRUE(StateGame::I()->TextLevel);
  EXPECT_NE(StateGame::I()->TextLevel->text.find("10"), std::string::npos)
      << StateGame::I()->TextLevel->text;
}

}  // namespace
