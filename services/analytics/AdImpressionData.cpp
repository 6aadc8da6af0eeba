/*
 * Turns an impression record into one line of JSON for the log, with text fields written even when
 * empty and numbers only when reported.
 */
#include "services/analytics/AdImpressionData.h"

#include <nlohmann/json.hpp>

std::string AdImpressionData::ToString() const {
  nlohmann::ordered_json j = {{"adUnit", adUnit},         {"adNetwork", adNetwork},
                              {"country", country},       {"instanceName", instanceName},
                              {"instanceId", instanceId}, {"placement", placement},
                              {"precision", precision},   {"ab", ab},
                              {"segmentName", segmentName}};
  if (revenue) j["revenue"] = *revenue;
  if (lifetimeRevenue) j["lifetimeRevenue"] = *lifetimeRevenue;
  if (conversionValue) j["conversionValue"] = *conversionValue;
  // Invalid UTF-8 is replaced rather than thrown on, so odd network text cannot break logging.
  return "Impression " + j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
