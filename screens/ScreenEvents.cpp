/*
 * Passes gameplay events on to the in-game screen, the combo bar and the state manager. Events for
 * the first two are dropped while they have no instance, and the queries then answer 0. The state
 * manager is used without such a check, so it must exist before a popup, the shield or an ad break
 * is asked for.
 */
#include "screens/ScreenEvents.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "screens/ComboBar.h"
#include "screens/StateAdbreak.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

#include <algorithm>

void ScreenEvents::OnStartNewLevel() {
  if (StateGame* game = StateGame::I()) game->OnStartNewLevel();
}

void ScreenEvents::OnMatch(engine::Vec3 meet, int combo) {
  if (StateGame* game = StateGame::I()) game->OnMatch(meet, combo);
}

// Measures from the display's top edge down to the lowest bottom edge among the panels. On a
// display 1920 high with panels at y 1800 and 1750, the result is 170.
float ScreenEvents::TopHudHeight() const {
  StateGame* game = StateGame::I();
  if (!game) return 0;
  // The top bar's panels are laid out in screen pixels (origin bottom-left).
  float lowest = static_cast<float>(scene().display().height());
  // Missing and hidden panels do not count; with none left, the height is 0.
  for (engine::RectTransform* panel : {game->RtPanelLevel.get(), game->RtPanelStar.get(),
                                       game->TransformTimeProgress.get(), game->TRButton.get()})
    if (panel && panel->gameObject().activeInHierarchy()) lowest = std::min(lowest, panel->worldRect().y);
  return std::max(0.0f, static_cast<float>(scene().display().height()) - lowest);
}

float ScreenEvents::BottomHudHeight() const {
  StateGame* game = StateGame::I();
  // A strip top below the screen's edge reads as no strip.
  return game ? std::max(0.0f, game->BannerStripTop()) : 0;
}

void ScreenEvents::OnComboIncrease() {
  if (ComboBar* bar = ComboBar::I()) bar->IncreaseCombo();
}

void ScreenEvents::OnLevelComplete() {
  if (ComboBar* bar = ComboBar::I()) bar->OnLevelComplete();
}

void ScreenEvents::OnBoosterCountChanged() {
  if (StateGame* game = StateGame::I()) game->UpdateBoosterUI();
}

void ScreenEvents::OnClearStar() {
  if (StateGame* game = StateGame::I()) game->AddStarOnClear();
}

void ScreenEvents::OnUsePreboosterTime() {
  if (StateGame* game = StateGame::I()) game->OnUsePreboosterTime();
}

int ScreenEvents::StarCount() const {
  StateGame* game = StateGame::I();
  return game ? game->StarCount : 0;
}

void ScreenEvents::SetStarCount(int stars) {
  if (StateGame* game = StateGame::I()) game->StarCount = stars;
}

void ScreenEvents::ShowPopup(const std::string& name) { StateManager::I()->LoadPopup(name); }

void ScreenEvents::EnableShield() { StateManager::I()->EnableShield(); }

void ScreenEvents::ShowAdBreak(std::function<void()> onClosed) {
  // Stored before the popup is loaded, since the popup calls it once the ad has answered. There is
  // one slot, so a later ad break replaces it.
  StateAdbreak::callback = std::move(onClosed);
  StateManager::I()->LoadPopup("StateAdbreak");
}

void ScreenEvents::PauseComboBar() { engine::DOTween::PauseById(ComboBar::ComboBarTweenID); }

void ScreenEvents::ResumeComboBarWithDelay() { ComboBar::ResumeComboBarWithDelay(); }
