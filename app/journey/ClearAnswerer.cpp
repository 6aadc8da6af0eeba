#include "app/journey/ScreenAnswerer.h"

// The clear popup: Next, or Home when a chest waits there (Next is hidden then).
class ClearAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    if (view.IsShown("ButtonNext")) return JourneyAnswer::Tap("ButtonNext");
    return JourneyAnswer::Tap("ButtonHome");
  }
};

std::unique_ptr<ScreenAnswerer> MakeClearAnswerer() { return std::make_unique<ClearAnswerer>(); }
