#pragma once

namespace Pelorin::Ads {

// The kinds of ad; the numbers are the stored and compared values.
enum class AdsType { Banner = 0, Interstitial = 1, RewardedVideo = 2, NUM = 3 };

enum class BannerPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

// Declared for callers; nothing in the ad layer produces it.
enum class AdsVideoEndError { UserCancel = 0, None = 1 };

// How the last rewarded video a caller asked for ended. The callback only says whether
// it rewarded; a screen that must tell "no video could be shown" from "the player left
// it early" reads this inside its callback.
enum class RewardedResult { Rewarded, ClosedEarly, NotShown };

// The value name of a kind ("Banner", "Interstitial", "RewardedVideo").
const char* AdsTypeName(AdsType type);

}  // namespace Pelorin::Ads
