#pragma once

#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/AnalyticsUploader.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Settings;
}

// Where the game's analytics events go for this run: the outbox file in the player's data
// folder and, when the settings name a destination, the uploader that sends it. With no
// destination configured (the default) events stay in the outbox, bounded, and nothing
// leaves the machine. Installed by the app for the whole run; TrackingManager writes
// through it.
class AnalyticsBackend {
 public:
  // Setting keys (the environment variables are TWINFALL_ + the key in upper case).
  static constexpr const char* kAnalyticsUrl = "analytics_url";
  static constexpr const char* kAttributionUrl = "attribution_url";
  static constexpr const char* kSocialUrl = "social_url";
  static constexpr const char* kAnalyticsKey = "analytics_key";
  static constexpr const char* kAttributionKey = "attribution_key";
  static constexpr const char* kAttributionAppId = "attribution_app_id";
  static constexpr const char* kSocialKey = "social_key";
  static constexpr const char* kOutboxMaxRows = "analytics_outbox_max_rows";

  // The uploader's options from the settings. An address that may not be fetched (not
  // https, plain http only to the loopback host) is refused with a warning that does not
  // quote it.
  static AnalyticsUploader::Options UploaderOptions(const engine::Settings& settings,
                                                    const std::string& outboxPath);
  static int MaxRows(const engine::Settings& settings);

  // Opens the outbox in `dataDir` and starts the uploader when a destination is set.
  static std::unique_ptr<AnalyticsBackend> Open(const engine::Settings& settings,
                                                const std::string& dataDir, std::string* error);
  // With explicit options (tests).
  static std::unique_ptr<AnalyticsBackend> Open(AnalyticsUploader::Options options, int maxRows,
                                                std::string* error);
  ~AnalyticsBackend();

  AnalyticsOutbox& outbox() { return *outbox_; }
  AnalyticsUploader& uploader() { return *uploader_; }
  bool hasDestination() const { return hasDestination_; }

  static void SetCurrent(AnalyticsBackend* backend);
  static AnalyticsBackend* Current();

 private:
  AnalyticsBackend() = default;
  std::unique_ptr<AnalyticsOutbox> outbox_;
  std::unique_ptr<AnalyticsUploader> uploader_;
  bool hasDestination_ = false;
};
