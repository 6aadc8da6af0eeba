#pragma once

#include <string>

// Adapter between the buttons and the analytics layer, kept in one place so that the
// buttons do not depend on how the analytics services come up. A press is reported only
// while the analytics service is live, which here means that the scene has its event
// dispatcher (TrackingManager); the event goes straight to the analytics service.
class ButtonAnalytics {
 public:
  static bool IsAnalyticsLive();
  // "press_button" with the single parameter "button_name_" = name.
  static void SendPressButton(const std::string& buttonName);
};
