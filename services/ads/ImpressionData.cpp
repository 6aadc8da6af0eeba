/*
 * Writes an impression record as one line of JSON, the fixed fields first and the optional ones
 * only when they are set.
 */
#include "services/ads/ImpressionData.h"

#include <nlohmann/json.hpp>

namespace Pelorin::Ads {

std::string ImpressionData::ToString() const {
  nlohmann::ordered_json j{
      {"adUnit", adUnit},         {"adNetwork", adNetwork}, {"instanceName", instanceName},
      {"instanceId", instanceId}, {"placement", placement}, {"precision", precision}};
  // An absent value leaves its key out, so a revenue of 0 stays distinct from none.
  if (country) j["country"] = *country;
  if (ab) j["ab"] = *ab;
  if (segmentName) j["segmentName"] = *segmentName;
  if (encryptedCpm) j["encryptedCpm"] = *encryptedCpm;
  if (revenue) j["revenue"] = *revenue;
  if (lifetimeRevenue) j["lifetimeRevenue"] = *lifetimeRevenue;
  if (conversionValue) j["conversionValue"] = *conversionValue;
  return j.dump();
}

}  // namespace Pelorin::Ads
