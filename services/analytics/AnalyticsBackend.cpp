/*
 * Builds the analytics pipeline from the settings: the outbox that stores events and the uploader
 * that works on the same file. UploaderOptions and MaxRows turn settings into values, the first
 * Open passes them to the second, and that one opens the outbox before it starts the uploader. The
 * installed instance is kept in g_current as a plain pointer without ownership.
 */
#include "services/analytics/AnalyticsBackend.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Settings.h"
#include "services/platform/AnonymousId.h"

#include <algorithm>

namespace {

AnalyticsBackend* g_current = nullptr;

// An empty url in the result means no destination, and a key set without an address is ignored.
AnalyticsUploader::Endpoint EndpointOf(const engine::Settings& settings, const char* urlKey,
                                       const char* keyKey) {
  AnalyticsUploader::Endpoint e;
  std::string url = settings.GetOr(urlKey, "");
  if (url.empty()) return e;
  if (!engine::HttpClient::IsAllowedUrl(url)) {
    engine::Log::Warning(std::string("Settings: ") + urlKey +
                         " is not an https address (plain http only to this machine); ignored");
    return e;
  }
  e.url = std::move(url);
  std::string key = settings.GetOr(keyKey, "");
  if (!key.empty()) e.headers.emplace_back("Authorization", "Bearer " + key);
  return e;
}

}  // namespace

int AnalyticsBackend::MaxRows(const engine::Settings& settings) {
  auto v = settings.GetInteger(kOutboxMaxRows);
  if (!v) return AnalyticsOutbox::DEFAULT_MAX_ROWS;
  // Clamped before narrowing, so the cast cannot overflow: 0 becomes 1 and 5000000 becomes
  // 1000000.
  return static_cast<int>(std::clamp<long long>(*v, 1, 1000000));
}

AnalyticsUploader::Options AnalyticsBackend::UploaderOptions(const engine::Settings& settings,
                                                             const std::string& outboxPath) {
  AnalyticsUploader::Options o;
  o.outboxPath = outboxPath;
  o.endpoints[0] = EndpointOf(settings, kAnalyticsUrl, kAnalyticsKey);
  o.endpoints[1] = EndpointOf(settings, kAttributionUrl, kAttributionKey);
  o.endpoints[2] = EndpointOf(settings, kSocialUrl, kSocialKey);
  // The player's id is fetched and added only when the analytics address was accepted.
  if (!o.endpoints[0].url.empty()) o.endpoints[0].headers.emplace_back("X-User-Id", AnonymousId::Get());
  std::string appId = settings.GetOr(kAttributionAppId, "");
  if (!o.endpoints[1].url.empty() && !appId.empty())
    o.endpoints[1].headers.emplace_back("X-App-Id", appId);
  return o;
}

std::unique_ptr<AnalyticsBackend> AnalyticsBackend::Open(const engine::Settings& settings,
                                                         const std::string& dataDir,
                                                         std::string* error) {
  std::string path = dataDir + "/" + AnalyticsOutbox::FILE_NAME;
  return Open(UploaderOptions(settings, path), MaxRows(settings), error);
}

std::unique_ptr<AnalyticsBackend> AnalyticsBackend::Open(AnalyticsUploader::Options options,
                                                         int maxRows, std::string* error) {
  std::unique_ptr<AnalyticsBackend> b(new AnalyticsBackend());
  b->outbox_ = AnalyticsOutbox::Open(options.outboxPath, maxRows, error);
  // The outbox has filled in the error; no uploader exists yet, so there is nothing to stop.
  if (!b->outbox_) return nullptr;
  b->outbox_->LeaveCheckpointsToOthers();
  // Must come before the move below, which may empty the options.
  b->hasDestination_ = AnalyticsUploader::HasAnyEndpoint(options);
  b->uploader_ = std::make_unique<AnalyticsUploader>(std::move(options));
  b->uploader_->Start();
  return b;
}

AnalyticsBackend::~AnalyticsBackend() {
  // Another backend may have been installed since, and its pointer must stay. The uploader is
  // destroyed before the outbox, as members go in reverse order of declaration.
  if (g_current == this) g_current = nullptr;
}

void AnalyticsBackend::SetCurrent(AnalyticsBackend* backend) { g_current = backend; }
AnalyticsBackend* AnalyticsBackend::Current() { return g_current; }
