#pragma once

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "app/GameScreens.h"
#include "core/ClockController.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/LevelHelper.h"
#include "data/GameData.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "screens/ComboBar.h"
#include "screens/GameState.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace screens_test {

// The art comes from the source tree (a search by name could stop at a build folder).
inline const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

// The first object named `name` under `root` (depth first, inactive ones included).
inline engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (engine::Transform* t : root->transform().children()) {
    if (t->gameObject().name() == name) return &t->gameObject();
    if (engine::GameObject* found = Child(&t->gameObject(), name)) return found;
  }
  return nullptr;
}

inline engine::Rect ScreenRectOf(engine::GameObject* go) {
  auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->worldRect() : engine::Rect{};
}

// The game scene with its screens, headless, on a chosen device.
class ScreensWorld {
 public:
  explicit ScreensWorld(const std::string& device = "phone") {
    Pelorin::Ads::AdsLimiter::ResetToDefaults();
    ResetSessionStatics();
    world.scene().display().Apply(*engine::Display::FindProfile(device));
    BuildGameScene(world.scene());
    BuildGameScreens(world.scene());  // nothing more when the game scene built them
    world.StepFrames(2);
    gm = GameManager::I();
    states = StateManager::I();
    game = StateGame::I();
    bar = ComboBar::I();
    clock = ClockController::I();
  }

  // Starts level `index` with at most `pairs` pairs (failure relief takes the rest), the
  // way the pre-level booster selection does, and waits until the objects have landed.
  void StartLevel(int index, int pairs = 4) {
    GameData::SetCurrentLevel(index);
    if (index > 0)
      GameLogicController::ObjectCountToSubtract =
          std::max(0, LevelHelper::GetObjectCountByLevel(index) - pairs);
    gm->StartNewLevel(false);
    GameLogicController::ObjectCountToSubtract = 0;
    for (int i = 0; i < 60 * 30 && gm->IsSpawning(); ++i) world.StepFrames(1);
    world.AdvanceSeconds(1.2);  // the HUD has slid in
  }

  GameLogicController* logic() { return GameLogicController::I(); }
  engine::GameObject* Screen(const std::string& name) { return world.scene().Find(name); }
  template <class T>
  T* Popup(const std::string& name) {
    return dynamic_cast<T*>(states->FindPopupByName(name));
  }
  // The centre of a named element of a screen, in screen pixels.
  engine::Vec2 CentreOf(const std::string& screen, const std::string& element) {
    engine::GameObject* go = Child(Screen(screen), element);
    EXPECT_NE(go, nullptr) << screen << "/" << element;
    return ScreenRectOf(go).center();
  }
  void Tap(engine::Vec2 p) { world.Tap(p); }
  void TapOn(const std::string& screen, const std::string& element) {
    Tap(CentreOf(screen, element));
  }
  void PressBack() {
    world.scene().input().InjectKey(engine::Key::Back, true);
    world.StepFrames(1);
    world.scene().input().InjectKey(engine::Key::Back, false);
    world.StepFrames(1);
  }
  bool CanvasEnabled(const std::string& screen) {
    engine::GameObject* go = Screen(screen);
    auto* canvas = go ? go->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->enabled();
  }
  int Requests(const std::string& reason) {
    int n = 0;
    for (auto& r : Pelorin::Ads::AdsManager::I()->requests()) n += r.reason == reason;
    return n;
  }
  int Opened(const std::string& popup) {
    int n = 0;
    for (auto& p : states->openedPopups()) n += p == popup;
    return n;
  }

  testing_support::HeadlessWorld world;
  GameManager* gm = nullptr;
  StateManager* states = nullptr;
  StateGame* game = nullptr;
  ComboBar* bar = nullptr;
  ClockController* clock = nullptr;
};

class ScreensTest : public ::testing::Test, public ScreensWorld {};

}  // namespace screens_test
