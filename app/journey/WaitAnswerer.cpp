#include "app/journey/ScreenAnswerer.h"

// A screen that goes away by itself (the ad break's countdown).
class WaitAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView&) override { return JourneyAnswer::Wait(); }
};

std::unique_ptr<ScreenAnswerer> MakeWaitAnswerer() { return std::make_unique<WaitAnswerer>(); }
