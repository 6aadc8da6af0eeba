#pragma once

#include <optional>
#include <string>

namespace Pelorin::Ads {

// The revenue record of one ad impression, as the ad network reports it. Absent
// fields are the ones the network left out; readers use their own defaults.
struct ImpressionData {
  std::string adUnit;
  std::string adNetwork;
  std::string instanceName;
  std::string instanceId;
  std::string placement;
  std::string precision;
  std::optional<std::string> country;
  std::optional<std::string> ab;
  std::optional<std::string> segmentName;
  std::optional<std::string> encryptedCpm;
  std::optional<double> revenue;
  std::optional<double> lifetimeRevenue;
  std::optional<int> conversionValue;

  // One line for the log.
  std::string ToString() const;
};

}  // namespace Pelorin::Ads
