#pragma once

#include "services/ads/BaseAdapterConfig.h"
#include "services/ads/network/AdNetworkTypes.h"

#include <string>

namespace Pelorin::Ads {

// Settings of the adapter to our simulated ad network: the app key registered with the
// network (a setting, per platform) and how the network behaves.
struct SimulatedAdsAdapterConfig : BaseAdapterConfig {
  struct PlatformConfig {
    std::string AppId;
  };
  PlatformConfig Android{"twinfall-test-app"};
  PlatformConfig iOS{"twinfall-test-app"};
  adnet::NetworkOptions Network;

  // The platform the game runs as; the adapter always uses its app key.
  const PlatformConfig& Platform() const { return Android; }
};

}  // namespace Pelorin::Ads
