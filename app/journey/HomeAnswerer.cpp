#include "app/journey/ScreenAnswerer.h"

// Home: Play; first a look into the settings when the policy visits them.
class HomeAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    if (view.policy().visitSettings && !visitedSettings_ && view.CanTap("ButtonSetting")) {
      visitedSettings_ = true;
      return JourneyAnswer::Tap("ButtonSetting");
    }
    return JourneyAnswer::Tap("ButtonPlay");
  }

 private:
  bool visitedSettings_ = false;
};

std::unique_ptr<ScreenAnswerer> MakeHomeAnswerer() { return std::make_unique<HomeAnswerer>(); }
