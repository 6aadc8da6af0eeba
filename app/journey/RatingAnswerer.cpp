#include "app/journey/ScreenAnswerer.h"

// The rating request: Rate or Later, as the policy says.
class RatingAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    return JourneyAnswer::Tap(view.policy().rate ? "ButtonRate" : "ButtonLater");
  }
};

std::unique_ptr<ScreenAnswerer> MakeRatingAnswerer() { return std::make_unique<RatingAnswerer>(); }
