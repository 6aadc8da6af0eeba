#pragma once

#include "services/analytics/IAnalytic.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class AnalyticsOutbox;

namespace Pelorin::Analytics {

// The general analytics service. Its events go to the outbox's "analytics" rows; the
// wrapper becomes ready once the service bootstrap has succeeded, and rows written before
// then wait in the outbox. The user id is the installation's anonymous id.
class FirebaseAnalytics final : public IAnalytic {
 public:
  static constexpr const char* EVENT_LOGIN = "login";

  explicit FirebaseAnalytics(AnalyticsOutbox* outbox);
  ~FirebaseAnalytics() override;

  bool InitSuccess() const override { return initSuccess_; }
  void SetInitSuccess(bool value) override { initSuccess_ = value; }
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(const std::string& eventName) override;
  void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
  void ApplicationOnPause(bool paused) override {}

  // Writes one event straight to the service's rows (the direct path uses it too).
  void Track(const std::string& name, const AnalyticsParams& parameters);
  // Text stays text; real numbers become doubles; whole numbers 64-bit integers; anything
  // else (a flag) its text form.
  static nlohmann::json ParseParameter(const AnalyticsValue& value);

  const std::string& mUDID() const { return mUDID_; }
  const std::string& userId() const { return userId_; }
  bool collectionEnabled() const { return collectionEnabled_; }

 private:
  void OnBootstrap(bool ready);

  AnalyticsOutbox* outbox_;
  bool initSuccess_ = false;
  bool collectionEnabled_ = false;
  std::string mUDID_;
  std::string userId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Pelorin::Analytics
