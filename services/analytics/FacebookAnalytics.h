#pragma once

#include "services/analytics/IAnalytic.h"

#include <optional>
#include <string>

class AnalyticsOutbox;

// The social network's app events. The dispatcher's events reach it only while
// `enableTrack` is set (nothing sets it), so its rows are the app activations and the
// events sent to it directly. They are sent only once the player agreed to tracking.
class FacebookAnalytics final : public IAnalytic {
 public:
  static constexpr const char* EVENT_ACTIVATE_APP = "fb_mobile_activate_app";
  static inline bool enableTrack = false;

  explicit FacebookAnalytics(AnalyticsOutbox* outbox) : outbox_(outbox) {}

  bool InitSuccess() const override { return initSuccess_; }
  void SetInitSuccess(bool value) override { initSuccess_ = value; }
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(const std::string& eventName) override;
  void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
  void ApplicationOnPause(bool paused) override;

  // One app event with an optional value to sum (sent as the parameter "_valueToSum").
  void LogAppEvent(const std::string& eventName, std::optional<double> valueToSum,
                   const AnalyticsParams& parameters);
  void LogAchieveLevelEvent(const std::string& level);
  void LogCompleteTutorialEvent(int success);
  void LogSpendCreditsEvent(const std::string& reason, float totalValue);

 private:
  void ActivateApp();

  AnalyticsOutbox* outbox_;
  bool initSuccess_ = false;
};
