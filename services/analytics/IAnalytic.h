#pragma once

#include "services/analytics/AnalyticsEvent.h"

#include <string>
#include <vector>

// One outside analytics service as the dispatcher sees it. Each wrapper writes the events
// it accepts to the durable outbox, addressed to its own destination; the uploader sends
// them once the wrapper is ready (and, for attribution and social, once the player agreed).
class IAnalytic {
 public:
  virtual ~IAnalytic() = default;
  // The wrapper finished its initialisation: its rows may be sent.
  virtual bool InitSuccess() const = 0;
  virtual void SetInitSuccess(bool value) = 0;
  virtual void Init(const std::vector<std::string>& args) = 0;
  virtual void TrackEvent(const std::string& eventName) = 0;
  virtual void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) = 0;
  virtual void ApplicationOnPause(bool paused) = 0;
};
