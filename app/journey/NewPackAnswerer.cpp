#include "app/journey/ScreenAnswerer.h"

// The new pack's models on their stands: a look at them, then OK.
class NewPackAnswerer final : public ScreenAnswerer {
 public:
  static constexpr double kLook = 2;
  JourneyAnswer Answer(JourneyView& view) override {
    if (view.SecondsInFront() < kLook) return JourneyAnswer::Wait();
    return JourneyAnswer::Tap("ButtonOK");
  }
};

std::unique_ptr<ScreenAnswerer> MakeNewPackAnswerer() { return std::make_unique<NewPackAnswerer>(); }
