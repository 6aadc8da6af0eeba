#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "app/GameScene.h"
#include "core/ClockController.h"
#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/scene/Scene.h"
#include "screens/StateManager.h"
#include "services/ads/AdsLimiter.h"
#include "tests/core/RecordingGameEvents.h"
#include "tests/support/HeadlessWorld.h"

// The whole game scene, headless, with helpers to start levels and tap objects.
class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(uint64_t seed = 1, GameSceneOptions options = {}) : world(seed) {
    Pelorin::Ads::AdsLimiter::ResetToDefaults();
    ResetSessionStatics();
    BuildGameScene(world.scene(), options);
    if (!options.screens) events = world.scene().CreateGameObject("Events")->AddComponent<RecordingGameEvents>();
    world.StepFrames(2);
    gm = GameManager::I();
    logic = GameLogicController::I();
    clock = ClockController::I();
    if (options.screens) states = StateManager::I();
  }

  void StartLevel(int levelIndex, bool restart = false) {
    GameData::SetCurrentLevel(levelIndex);
    gm->StartNewLevel(restart);
  }
  // Runs frames until spawning has ended (objects landed) and `settle` more seconds.
  void WaitSpawned(double settle = 1.5) {
    for (int i = 0; i < 60 * 30 && gm->IsSpawning(); ++i) world.StepFrames(1);
    ASSERT_FALSE(gm->IsSpawning());
    world.AdvanceSeconds(settle);
  }
  std::vector<DragableObject*>& Live() { return logic->DragableObjects(); }

  std::optional<engine::Vec2> ScreenOf(DragableObject* d) { return logic->VisibleScreenPoint(d); }
  // A point of the screen over no object: the strip above the field.
  engine::Vec2 EmptySpace() {
    auto& d = world.scene().display();
    return {d.width() * 0.5f, d.height() * 0.985f};
  }
  void Down(engine::Vec2 p) {
    world.PointerDown(p);
    world.StepFrames(1);
  }
  void Move(engine::Vec2 p) {
    world.PointerMove(p);
    world.StepFrames(1);
  }
  void Up(engine::Vec2 p) {
    world.PointerUp(p);
    world.StepFrames(1);
  }
  void TapAt(engine::Vec2 p) {
    Down(p);
    Up(p);
  }

  // Visible objects grouped by model.
  std::map<int, std::vector<DragableObject*>> VisibleByModel() {
    std::map<int, std::vector<DragableObject*>> out;
    for (DragableObject* d : Live())
      if (!d->WillDestroy() && ScreenOf(d)) out[d->Index()].push_back(d);
    return out;
  }
  // Two visible objects of one model and one of another, if the pile offers them;
  // all three apart, so that holding one (it grows) does not hide another.
  bool FindPairAndOther(DragableObject*& a, DragableObject*& b, DragableObject*& c) {
    auto byModel = VisibleByModel();
    auto apart = [](DragableObject* x, DragableObject* y) {
      return engine::Vec3::Distance(x->transform().position(), y->transform().position()) > 2.5f;
    };
    for (auto& [m, list] : byModel)
      for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
          if (!apart(list[i], list[j])) continue;
          for (auto& [m2, list2] : byModel) {
            if (m2 == m) continue;
            for (DragableObject* other : list2)
              if (apart(other, list[i]) && apart(other, list[j])) {
                a = list[i];
                b = list[j];
                c = other;
                return true;
              }
          }
        }
    return false;
  }

  testing_support::HeadlessWorld world;
  GameManager* gm = nullptr;
  GameLogicController* logic = nullptr;
  ClockController* clock = nullptr;
  StateManager* states = nullptr;         // null when the gameplay runs alone
  RecordingGameEvents* events = nullptr;  // the stand-in for the screens when it does
};

// The gameplay alone: no screen is built, and a recorder stands where the screens would.
class GameplayTest : public GameTest {
 protected:
  explicit GameplayTest(uint64_t seed = 1) : GameTest(seed, GameSceneOptions{.screens = false}) {}
};
