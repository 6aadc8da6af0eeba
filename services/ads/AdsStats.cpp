/*
 * Counts per placement what became of ad requests and writes the totals as JSON. Callers raise the
 * counters through For; Get and ToJson only read, so a report never adds a placement. The accepted
 * ads are kept in a separate list that ToJson leaves out, and Clear empties both.
 */
#include "services/ads/AdsStats.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Pelorin::Ads {

const std::vector<std::string>& AdsStats::Placements() {
  static const std::vector<std::string> names = {
      "StartNewLevel", "WinHome",  "LoseHome",     "PauseHome",       "PauseClose",  "AdBreak",
      "SplashAd",      "MoreTime", "FreeCoinShop", "SkipNormalLevel", "StarMultiple"};
  return names;
}

// The first use of a name creates a zeroed entry. Map nodes do not move, so the reference stays
// good until Clear.
PlacementStats& AdsStats::For(const std::string& placement) { return stats_[placement]; }

PlacementStats AdsStats::Get(const std::string& placement) const {
  auto it = stats_.find(placement);
  return it == stats_.end() ? PlacementStats{} : it->second;
}

void AdsStats::RecordAccepted(AdsType type, const std::string& placement, double time) {
  accepted_.push_back({type, placement, time});
}

void AdsStats::Clear() {
  stats_.clear();
  accepted_.clear();
}

std::string AdsStats::ToJson() const {
  auto entry = [](const PlacementStats& s) {
    return nlohmann::ordered_json{{"requested", s.requested},
                                  {"shown", s.shown},
                                  {"failed", s.failed},
                                  {"rewarded_requested", s.rewarded_requested},
                                  {"rewarded_answered", s.rewarded_answered},
                                  {"rewarded", s.rewarded}};
  };
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const auto& known = Placements();
  // Placements that were never asked for still appear, with zeros; ordered_json keeps this
  // insertion order.
  for (const std::string& name : known) out[name] = entry(Get(name));
  for (const auto& [name, s] : stats_)
    if (std::find(known.begin(), known.end(), name) == known.end()) out[name] = entry(s);
  return out.dump();
}

}  // namespace Pelorin::Ads
