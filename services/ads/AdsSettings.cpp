/*
 * Parses a run's ad options from text and turns them into the configuration the simulated ad
 * adapter starts with. Resolve begins with the defaults and runs the stored setting, then the
 * command line, through Apply, which checks each piece and lets it overwrite the value before it.
 * The first bad piece ends the parse with a message, so a caller gets complete options or none.
 * MakeConfig then packs the result for SimulatedAdsAdapter::Init.
 */
#include "services/ads/AdsSettings.h"

#include "engine/platform/Settings.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Pelorin::Ads {
namespace {

// The whole text has to be one number: '0.5x' stops at the x and is refused, as are an empty text
// and a leading space. from_chars also reads 'nan' and 'inf', and a NaN would slip through the
// callers' range checks because both comparisons are false for it.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, value);
  if (ec != std::errc() || p != e || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Keeps empty pieces, so 'off,,on' gives 'off', '' and 'on', and Apply can refuse the gap. The
// views point into `text`, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    pieces.push_back(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return pieces;
    start = comma + 1;
  }
}

}  // namespace

bool AdsSettings::Apply(std::string_view text, std::string_view source, std::string* error) {
  // Pieces are applied to a copy that replaces the object only after the last one has passed, so
  // 'fill=0.5,latency=900' leaves the fill rate as it was. Later pieces win: 'off,on' ends up on.
  AdsSettings next = *this;
  auto fail = [&](std::string_view piece, const std::string& why) {
    if (error) *error = std::string(source) + ": '" + std::string(piece) + "': " + why;
    return false;
  };
  if (text.empty()) return fail(text, "no setting given (expected off, on or name=value pieces)");
  for (std::string_view piece : Split(text)) {
    if (piece == "off") {
      next.enabled = false;
      continue;
    }
    if (piece == "on") {
      next.enabled = true;
      continue;
    }
    size_t eq = piece.find('=');
    if (eq == std::string_view::npos)
      return fail(piece, "not a setting (expected off, on, fill=, latency=, showfail= or order=)");
    std::string_view name = piece.substr(0, eq), value = piece.substr(eq + 1);
    if (name == "fill" || name == "showfail") {
      auto rate = Number(value);
      if (!rate || *rate < 0 || *rate > 1) return fail(piece, "the rate must be a number from 0 to 1");
      (name == "fill" ? next.network.fillRate : next.network.showFailRate) = *rate;
    } else if (name == "latency") {
      auto seconds = Number(value);
      if (!seconds || *seconds < 0 || *seconds > MAX_LATENCY)
        return fail(piece, "the latency must be a number of seconds from 0 to 600");
      next.network.latency = *seconds;
    } else if (name == "order") {
      if (value == "normal")
        next.network.rewardOrder = adnet::RewardOrder::Normal;
      else if (value == "reward-after-close")
        next.network.rewardOrder = adnet::RewardOrder::RewardAfterClose;
      else if (value == "close-without-reward")
        next.network.rewardOrder = adnet::RewardOrder::CloseWithoutReward;
      else
        return fail(piece, "the order must be normal, reward-after-close or close-without-reward");
    } else {
      return fail(piece, "unknown setting '" + std::string(name) +
                             "' (expected off, on, fill=, latency=, showfail= or order=)");
    }
  }
  *this = next;
  return true;
}

std::optional<AdsSettings> AdsSettings::Resolve(const engine::Settings& settings,
                                                const std::optional<std::string>& commandLine,
                                                std::string* error) {
  AdsSettings out;
  if (auto key = settings.Get(SETTING_APP_KEY); key && !key->empty()) out.appKey = *key;
  // A setting that is present but empty is an error, since Apply refuses empty text; an empty app
  // key just keeps the default.
  if (auto text = settings.Get(SETTING)) {
    if (!out.Apply(*text, "the setting 'ads'", error)) return std::nullopt;
  }
  if (commandLine && !out.Apply(*commandLine, "--ads", error)) return std::nullopt;
  return out;
}

std::shared_ptr<const SimulatedAdsAdapterConfig> AdsSettings::MakeConfig() const {
  if (!enabled) return nullptr;
  auto config = std::make_shared<SimulatedAdsAdapterConfig>();
  config->Android.AppId = appKey;
  config->iOS.AppId = appKey;
  config->Network = network;
  return config;
}

}  // namespace Pelorin::Ads
