#pragma once

#include "services/analytics/IAnalytic.h"

#include <optional>
#include <string>

class AnalyticsOutbox;

// The attribution service. It starts only with both its developer key and the store
// application id (settings); its events go to the outbox's "attribution" rows, every
// value as text, and are sent only once the player agreed to tracking.
class AppsFlyerAnalytics final : public IAnalytic {
 public:
  explicit AppsFlyerAnalytics(AnalyticsOutbox* outbox) : outbox_(outbox) {}

  bool InitSuccess() const override { return initSuccess_; }
  void SetInitSuccess(bool value) override { initSuccess_ = value; }
  // args[0] the developer key, args[1] the store application id.
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(const std::string& eventName) override;
  void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
  void ApplicationOnPause(bool paused) override {}

  // The service's installation id once it started.
  std::optional<std::string> UDID() const;

 private:
  AnalyticsOutbox* outbox_;
  bool initSuccess_ = false;
  std::string installationId_;
};
