/*
 * Queues events for the social destination, keeping each parameter's own JSON type. The public
 * tracking methods check enableTrack and then meet in LogAppEvent, which builds the parameters and
 * calls Add; ActivateApp goes there directly, so activations are queued whatever that switch says.
 */
#include "services/analytics/FacebookAnalytics.h"

#include "services/analytics/AnalyticsOutbox.h"

#include <nlohmann/json.hpp>

namespace {

// visit hands over the alternative held, so a number stays a number and a boolean stays a boolean.
nlohmann::json JsonOf(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

void FacebookAnalytics::Init(const std::vector<std::string>&) {
  ActivateApp();
  initSuccess_ = true;
}

void FacebookAnalytics::ActivateApp() { LogAppEvent(EVENT_ACTIVATE_APP, std::nullopt, {}); }

void FacebookAnalytics::TrackEvent(const std::string& eventName) {
  if (enableTrack) LogAppEvent(eventName, std::nullopt, {});
}

void FacebookAnalytics::TrackEvent(const std::string& eventName,
                                   const AnalyticsParams& parameters) {
  if (enableTrack) LogAppEvent(eventName, std::nullopt, parameters);
}

void FacebookAnalytics::ApplicationOnPause(bool paused) {
  // Resuming counts as a new activation, but only after Init, which logs the first one itself.
  if (!paused && initSuccess_) ActivateApp();
}

void FacebookAnalytics::LogAppEvent(const std::string& eventName, std::optional<double> valueToSum,
                                    const AnalyticsParams& parameters) {
  if (!outbox_) return;
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : parameters) params[key] = JsonOf(value);
  // Written after the parameters, so it replaces one with the same key.
  if (valueToSum) params["_valueToSum"] = *valueToSum;
  outbox_->Add(AnalyticsDestination::Social, eventName, params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FacebookAnalytics::LogAchieveLevelEvent(const std::string& level) {
  if (enableTrack) LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"fb_level", level}});
}

void FacebookAnalytics::LogCompleteTutorialEvent(int success) {
  if (enableTrack)
    LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                {{"fb_success", static_cast<long long>(success)}});
}

// The amount travels as the value to sum, not as a named parameter.
void FacebookAnalytics::LogSpendCreditsEvent(const std::string& reason, float totalValue) {
  if (enableTrack) LogAppEvent("fb_mobile_spent_credits", totalValue, {{"reason", reason}});
}
