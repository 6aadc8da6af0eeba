#pragma once

#include <optional>
#include <string>

// One ad impression as the ad mediation network reports it, with its revenue in US
// dollars. Fields the network did not report are empty.
struct AdImpressionData {
  std::string adUnit;
  std::string adNetwork;
  std::string country;
  std::string instanceName;
  std::string instanceId;
  std::string placement;
  std::string precision;
  std::string ab;
  std::string encryptedCPM;
  std::string segmentName;
  std::optional<double> lifetimeRevenue;
  std::optional<int> conversionValue;
  std::optional<double> revenue;

  // The record's text form, for the log.
  std::string ToString() const;
};
