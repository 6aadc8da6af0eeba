/*
 * The liveness check searches the current scene for the dispatcher, while sending goes through its
 * singleton and silently drops the event when that is null.
 */
#include "ui/ButtonAnalytics.h"

#include "engine/scene/Scene.h"
#include "services/analytics/TrackingManager.h"

bool ButtonAnalytics::IsAnalyticsLive() {
  engine::Scene* scene = engine::Scene::Current();
  return scene && scene->FindObjectOfType<TrackingManager>(true) != nullptr;
}

void ButtonAnalytics::SendPressButton(const std::string& buttonName) {
  if (TrackingManager* tracking = TrackingManager::instance())
    tracking->TrackAnalyticsDirect("press_button", {{"button_name_", buttonName}});
}
