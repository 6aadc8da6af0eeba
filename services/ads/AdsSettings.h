#pragma once

#include "services/ads/SimulatedAdsAdapterConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace Pelorin::Ads {

// How the run's ads behave: on or off, and the simulated network's knobs. Written as a
// list of pieces, the same in the settings (key "ads", or TWINFALL_ADS) and on the
// command line (`--ads`), the command line winning piece by piece:
//   off | on | fill=RATE | latency=SECONDS | showfail=RATE |
//   order=normal|reward-after-close|close-without-reward
// e.g. "fill=0.9,latency=0.8,showfail=0.05,order=normal". Rates are 0..1. The app key
// is the setting "ads_app_key". Default: ads on, with the network's defaults.
struct AdsSettings {
  static constexpr const char* SETTING = "ads";
  static constexpr const char* SETTING_APP_KEY = "ads_app_key";
  static constexpr double MAX_LATENCY = 600;

  bool enabled = true;
  std::string appKey = "twinfall-test-app";
  adnet::NetworkOptions network;

  // Applies the pieces of `text` over this. False, changing nothing, when a piece is
  // bad; `error` then names it (with `source`, for example "--ads").
  bool Apply(std::string_view text, std::string_view source, std::string* error);
  // The settings' pieces, then the command line's.
  static std::optional<AdsSettings> Resolve(const engine::Settings& settings,
                                            const std::optional<std::string>& commandLine,
                                            std::string* error);
  // The adapter's configuration; null when ads are off (every ad is then unavailable).
  std::shared_ptr<const SimulatedAdsAdapterConfig> MakeConfig() const;
};

}  // namespace Pelorin::Ads
