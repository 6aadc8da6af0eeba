#include "services/analytics/FirebaseAnalytics.h"

#include "engine/core/Log.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/platform/AnonymousId.h"
#include "services/platform/FirebaseInstance.h"

#include <nlohmann/json.hpp>

namespace Pelorin::Analytics {

FirebaseAnalytics::FirebaseAnalytics(AnalyticsOutbox* outbox) : outbox_(outbox) {}

FirebaseAnalytics::~FirebaseAnalytics() { *alive_ = false; }

void FirebaseAnalytics::Init(const std::vector<std::string>&) {
  mUDID_ = AnonymousId::Get();
  FirebaseInstance::ChecAndTryInit([this, alive = alive_](bool ready) {
    if (!*alive) return;
    if (!ready) {
      // Its rows stay in the outbox; a later start tries again.
      engine::Log::Warning("Analytics service not ready; its events wait in the outbox");
      return;
    }
    userId_ = mUDID_;
    collectionEnabled_ = true;
    Track(EVENT_LOGIN, {});
    initSuccess_ = true;
  });
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName) { Track(eventName, {}); }

void FirebaseAnalytics::TrackEvent(const std::string& eventName,
                                   const AnalyticsParams& parameters) {
  Track(eventName, parameters);
}

nlohmann::json FirebaseAnalytics::ParseParameter(const AnalyticsValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* d = std::get_if<double>(&value)) return *d;
  if (auto* i = std::get_if<long long>(&value)) return static_cast<int64_t>(*i);
  return std::get<bool>(value) ? "True" : "False";
}

void FirebaseAnalytics::Track(const std::string& name, const AnalyticsParams& parameters) {
  if (!outbox_) return;
  // The device's public address is not stored with the event: the uploader adds it
  // when it sends (see AnalyticsUploader).
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : parameters) params[key] = ParseParameter(value);
  outbox_->Add(AnalyticsDestination::Analytics, name, params.dump());
}

}  // namespace Pelorin::Analytics
