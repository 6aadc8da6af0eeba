/*
 * Counts seconds up in two static timers and compares them with their limits. Reaching a limit is
 * enough: at exactly 30 seconds the Normal limit passes.
 */
#include "services/ads/AdsLimiter.h"

#include "engine/time/Time.h"

namespace Pelorin::Ads {

void AdsLimiter::OnUpdate() { OnUpdate(engine::Time::deltaTime()); }

void AdsLimiter::OnUpdate(float dt) {
  if (IsAdBreakTimerRunning) TimerForNextAdBreak += dt;
  TimerForNextInterTime += dt;
}

// Tests one limit per call and changes nothing. With LevelStartShowInter at 2, level 1 is refused,
// while level 2 or an absent level passes.
bool AdsLimiter::CanShowInter(AdsLimitType type, std::optional<int> level) {
  switch (type) {
    case AdsLimitType::Level: return !level || *level >= LevelStartShowInter;
    case AdsLimitType::Normal: return TimerForNextInterTime >= AdInterTime;
    case AdsLimitType::AdBreak: return TimerForNextAdBreak >= AdBreakTime;
  }
  return true;
}

void AdsLimiter::ResetLimitInter(AdsLimitType type) {
  if (type == AdsLimitType::Normal) TimerForNextInterTime = 0;
  else if (type == AdsLimitType::AdBreak) TimerForNextAdBreak = 0;
}

void AdsLimiter::ResetToDefaults() {
  AdBreakTime = 100;
  AdInterTime = 30;
  LevelStartShowInter = 2;
  TimerForNextAdBreak = 0;
  TimerForNextInterTime = 0;
  IsAdBreakTimerRunning = false;
}

}  // namespace Pelorin::Ads
