/*
 * Queues attribution events in the outbox with their parameters flattened to text. Init decides
 * whether the service counts as started and UDID has a value; TrackEvent needs only an outbox
 * pointer and does not test that state.
 */
#include "services/analytics/AppsFlyerAnalytics.h"

#include "engine/core/Log.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/platform/AnonymousId.h"

#include <nlohmann/json.hpp>

namespace {

// Doubles go through JSON to get the shortest exact text: 0.5 becomes "0.5", where std::to_string
// would give "0.500000". Booleans are capitalised.
std::string TextOf(const AnalyticsValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<long long>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) return nlohmann::json(*d).dump();
  return std::get<bool>(value) ? "True" : "False";
}

}  // namespace

void AppsFlyerAnalytics::Init(const std::vector<std::string>& args) {
  // With an argument absent or empty, initSuccess_ is left unchanged and no installation id is
  // fetched.
  if (args.size() < 2 || args[0].empty() || args[1].empty()) return;
  installationId_ = AnonymousId::Get();
  engine::Log::Info("Attribution service initialised");
  initSuccess_ = true;
}

std::optional<std::string> AppsFlyerAnalytics::UDID() const {
  if (!initSuccess_) return std::nullopt;
  return installationId_;
}

void AppsFlyerAnalytics::TrackEvent(const std::string& eventName) { TrackEvent(eventName, {}); }

void AppsFlyerAnalytics::TrackEvent(const std::string& eventName,
                                    const AnalyticsParams& parameters) {
  engine::Log::Warning("Attribution event " + eventName);
  if (!outbox_) return;
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : parameters) params[key] = TextOf(value);
  outbox_->Add(AnalyticsDestination::Attribution, eventName, params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
