#pragma once

#include "services/ads/AdsType.h"

#include <map>
#include <string>
#include <vector>

namespace Pelorin::Ads {

// What happened to the ad requests of one placement. `requested` counts every request
// to the facade, `shown` those that reached the screen, `failed` those that did not
// (pacing, no ad loaded, a refusal or a failed show); the rewarded counters count the
// rewarded-video requests, the answers their callers got and the answers that rewarded.
struct PlacementStats {
  int requested = 0;
  int shown = 0;
  int failed = 0;
  int rewarded_requested = 0;
  int rewarded_answered = 0;
  int rewarded = 0;
};

// The ad counters of a run, per placement, for reports such as the journey summary.
class AdsStats {
 public:
  // A full-screen ad the network accepted, with the scene's unscaled time.
  struct Accepted {
    AdsType type = AdsType::Interstitial;
    std::string placement;
    double time = 0;
  };

  // The game's placements, in a fixed order.
  static const std::vector<std::string>& Placements();

  PlacementStats& For(const std::string& placement);
  PlacementStats Get(const std::string& placement) const;
  void RecordAccepted(AdsType type, const std::string& placement, double time);
  const std::vector<Accepted>& accepted() const { return accepted_; }
  void Clear();

  // {"StartNewLevel":{"requested":…,"shown":…,…},…}: every placement of the game in the
  // fixed order, then any other placement a caller used, by name.
  std::string ToJson() const;

 private:
  std::map<std::string, PlacementStats> stats_;
  std::vector<Accepted> accepted_;
};

}  // namespace Pelorin::Ads
