#include "app/journey/ScreenAnswerer.h"

// The pause popup: back to the level.
class PauseAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView&) override { return JourneyAnswer::Tap("ButtonResume"); }
};

std::unique_ptr<ScreenAnswerer> MakePauseAnswerer() { return std::make_unique<PauseAnswerer>(); }
