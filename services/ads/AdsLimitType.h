#pragma once

namespace Pelorin::Ads {

// The pacing limits an interstitial request is checked against.
enum class AdsLimitType { AdBreak = 0, Normal = 1, Level = 2 };

}  // namespace Pelorin::Ads
