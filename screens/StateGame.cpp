#include "screens/StateGame.h"

#include <algorithm>

#include "core/ClockController.h"
#include "core/GameManager.h"
#include "core/TutorialManager.h"
#include "engine/tween/TweenManager.h"
#include "screens/ComboBar.h"

// The stars fly for a second before they count; the flights themselves arrive with the HUD.
void StateGame::OnMatch(engine::Vec3 position, int) {
  matchPositions.push_back(position);
  ComboBar* bar = ComboBar::I();
  int c = bar ? bar->comboIndex : 1;
  int n = std::max(c, 2) - 1;
  for (int i = 0; i < n; ++i) {
    float start = (0.5f / static_cast<float>(std::max(c, 1))) * static_cast<float>(i);
    engine::DOTween::DelayedCall(start + 1.0f, [this] { ++StarCount; })
        .SetTarget(static_cast<const engine::Object&>(*this));
  }
}

void StateGame::AddStarOnClear() {
  engine::DOTween::DelayedCall(0.5f, [this] { ++StarCount; })
      .SetTarget(static_cast<const engine::Object&>(*this));
}

void StateGame::OnStartNewLevel() {
  if (TutorialManager* tut = TutorialManager::I()) tut->ResetTut();
  StarCount = 0;
  ComboBar* bar = ComboBar::I();
  GameManager* gm = GameManager::I();
  if (!bar || !gm) return;
  bool shown = gm->CurrentLevel() >= 2;
  bar->alpha = shown ? 1.0f : 0.0f;
  if (shown) bar->ResetCombo();
}

void StateGame::OnUsePreboosterTime() {
  if (ClockController* clock = ClockController::I()) clock->AddTime(60);
}
