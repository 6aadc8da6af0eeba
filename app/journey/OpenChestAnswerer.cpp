#include "app/journey/ScreenAnswerer.h"

// The chest popup: Claim once the reward is shown (the popup holds touches until then).
class OpenChestAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView&) override { return JourneyAnswer::Tap("ButtonClaim"); }
};

std::unique_ptr<ScreenAnswerer> MakeOpenChestAnswerer() { return std::make_unique<OpenChestAnswerer>(); }
