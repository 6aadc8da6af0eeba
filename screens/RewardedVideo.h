#pragma once

#include <functional>
#include <string>

// A rewarded video asked for by a screen, with the three ways it can end told apart:
// rewarded; shown but closed before the end (the player declined); or never shown (none
// was ready, or the show failed). The ads facade answers only "rewarded or not"; whether
// the video was on screen comes from the facade's record of the request. The answer
// comes exactly once.
class RewardedVideo {
 public:
  enum class Outcome { Rewarded, Declined, NotShown };
  static void Show(const std::string& reason, std::function<void(Outcome)> done);
};
