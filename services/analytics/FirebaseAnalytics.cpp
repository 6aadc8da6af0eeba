#include "services/analytics/FirebaseAnalytics.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Scene.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/platform/AnonymousId.h"
#include "services/platform/FirebaseInstance.h"

#include <nlohmann/json.hpp>
#include <thread>

namespace Pelorin::Analytics {

FirebaseAnalytics::FirebaseAnalytics(AnalyticsOutbox* outbox) : outbox_(outbox) {}

FirebaseAnalytics::~FirebaseAnalytics() { *alive_ = false; }

void FirebaseAnalytics::Init(const std::vector<std::string>&) {
  mUDID_ = AnonymousId::Get();
  // The bootstrap may answer on its own thread: the wrapper's state changes on the main one.
  engine::Scene* scene = engine::Scene::Current();
  std::shared_ptr<engine::MainThreadQueue> mainThread = scene ? scene->mainThreadShared() : nullptr;
  std::thread::id mainId = std::this_thread::get_id();
  FirebaseInstance::ChecAndTryInit([this, alive = alive_, mainThread, mainId](bool ready) {
    if (mainThread && std::this_thread::get_id() != mainId) {
      mainThread->Post([this, alive, ready] {
        if (*alive) OnBootstrap(ready);
      });
    } else if (*alive) {
      OnBootstrap(ready);
    }
  });
}

void FirebaseAnalytics::OnBootstrap(bool ready) {
  if (!ready) {
    // Its rows stay in the outbox; a later start tries again.
    engine::Log::Warning("Analytics service not ready; its events wait in the outbox");
    return;
  }
  userId_ = mUDID_;
  collectionEnabled_ = true;
  Track(EVENT_LOGIN, {});
  initSuccess_ = true;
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
  outbox_->Add(AnalyticsDestination::Analytics, name, params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace Pelorin::Analytics
