/*
 * Runs the ad break as a chain: the bar starts filling once the entry time has passed, its
 * completion closes the popup and asks for the interstitial, and the ad's answer runs the
 * callback.
 */
#include "screens/StateAdbreak.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "screens/StateManager.h"
#include "services/ads/AdsManager.h"
#include "ui/AudioSystem.h"

void StateAdbreak::OnEnter(bool isAnim) {
  AudioSystem::playEffect("meow_adbreak", 0.5f);
  if (engine::Image* fill = Fill.get()) {
    // Ends a fill left from an earlier opening, whose completion would ask for a second ad.
    engine::DOKill(*fill);
    fill->SetFillAmount(0);
    engine::DOFillAmount(*fill, 1, FILL_DURATION).SetDelay(durationIn).OnComplete([] {
      StateManager::I()->ExitPopUp();
      Pelorin::Ads::AdsManager::I()->ShowInterstitial(
          [](bool) {
            if (callback) callback();
          },
          "AdBreak", false);
    });
  }
  GameState::OnEnter(isAnim);
}
