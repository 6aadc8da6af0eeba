#pragma once

namespace Pelorin::Ads {

// Whether the next return from the background may show the return interstitial.
// Cleared when the game itself sends the player away (a full-screen ad, the
// leaderboard); set again by the return it blocked.
struct SessionFlag {
  static inline bool Enable = true;
};

}  // namespace Pelorin::Ads
