/*
 * Shows start-up progress by polling: Update copies the SceneLoader's progress and step into the
 * bar and texts, and Open calls it once so that the first picture is already current.
 */
#include "screens/StateLoading.h"

#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/platform/SceneLoader.h"
#include "ui/LocalizedText.h"

#include <algorithm>
#include <cmath>

void StateLoading::Open() {
  gameObject().SetActive(true);
  if (Canvas()) Canvas()->SetEnabled(true);
  if (firstSplashPanel) firstSplashPanel->SetActive(GameData::IsFirstSplash());
  Update();
}

void StateLoading::Close() { gameObject().SetActive(false); }

void StateLoading::AcceptClicked() {
  GameData::FirstSplash();
  if (firstSplashPanel) firstSplashPanel->SetActive(false);
}

void StateLoading::Update() {
  float p = loader ? loader->progress() : 0;
  if (barFill) {
    engine::Vec2 size = barFill->sizeDelta();
    // Progress 0.5 gives 380 units; at 0 the bar keeps a width of 1.
    barFill->SetSizeDelta({std::max(1.0f, BAR_WIDTH * p), size.y});
  }
  if (percentText) Localize(percentText.get(), "startup.percent", static_cast<int>(std::floor(p * 100)));
  std::string step = loader ? loader->currentStep() : std::string();
  // An unnamed step reads as configuration once the loader is outside its Loading phase, and as
  // preparing otherwise or without a loader.
  if (step.empty()) step = loader && loader->phase() != SceneLoader::Phase::Loading
                               ? "startup.config"
                               : "startup.preparing";
  // The text is localized again only when the step changes, not every frame.
  if (stepText && step != shownStep_) {
    shownStep_ = step;
    Localize(stepText.get(), step);
  }
}
