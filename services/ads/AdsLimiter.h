#pragma once

#include <optional>

#include "services/ads/AdsLimitType.h"

namespace Pelorin::Ads {

// The two timers that keep interstitials apart. `Normal` spaces every
// interstitial; `AdBreak` spaces the ad breaks inside a level and only counts
// active play (the game controller pauses it). Process-wide values, advanced once
// per frame by the ads facade; the remote configuration replaces the two limits.
class AdsLimiter {
 public:
  static inline float AdBreakTime = 100;
  static inline float AdInterTime = 30;
  static inline int LevelStartShowInter = 2;
  static inline float TimerForNextAdBreak = 0;
  static inline float TimerForNextInterTime = 0;
  static inline bool IsAdBreakTimerRunning = false;

  // Advance the timers by the frame's elapsed time.
  static void OnUpdate();
  static void OnUpdate(float deltaTime);
  // `level` is the Level kind's data (a level number); absent means "no data".
  static bool CanShowInter(AdsLimitType type, std::optional<int> level = std::nullopt);
  static void ResetLimitInter(AdsLimitType type);
  static void PauseAdBreakTimer() { IsAdBreakTimerRunning = false; }
  static void ResumeAdBreakTimer() { IsAdBreakTimerRunning = true; }

  // Back to the values a fresh process starts with (tests).
  static void ResetToDefaults();
};

}  // namespace Pelorin::Ads
