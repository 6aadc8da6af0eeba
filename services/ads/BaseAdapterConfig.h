#pragma once

namespace Pelorin::Ads {

// Settings every ad network adapter reads.
struct BaseAdapterConfig {
  virtual ~BaseAdapterConfig() = default;
  // Seconds before the banner request loop starts; the interstitial loop starts 2 s later.
  float AdsFirstDelayTime = 10;
  // Kept with the settings; no request loop reads it.
  float AdsRequestInterval = 30;
};

}  // namespace Pelorin::Ads
