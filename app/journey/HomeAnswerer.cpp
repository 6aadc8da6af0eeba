#include "app/journey/ScreenAnswerer.h"

// Home: Play; first a look into the settings and the leaderboard when the policy visits them.
class HomeAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    if (view.policy().visitSettings && !visitedSettings_ && view.CanTap("ButtonSetting")) {
      visitedSettings_ = true;
      return JourneyAnswer::Tap("ButtonSetting");
    }
    if (view.policy().visitLeaderboard && !visitedLeaderboard_ && view.CanTap("ButtonLeaderboard")) {
      visitedLeaderboard_ = true;
      return JourneyAnswer::Tap("ButtonLeaderboard");
    }
    return JourneyAnswer::Tap("ButtonPlay");
  }

 private:
  bool visitedSettings_ = false;
  bool visitedLeaderboard_ = false;
};

std::unique_ptr<ScreenAnswerer> MakeHomeAnswerer() { return std::make_unique<HomeAnswerer>(); }
