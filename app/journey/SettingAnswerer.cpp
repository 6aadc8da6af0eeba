#include "app/journey/ScreenAnswerer.h"

// The settings: flips sound off and on again (each switch is a real tap), then closes.
class SettingAnswerer final : public ScreenAnswerer {
 public:
  void Begin(JourneyView&) override { step_ = 0; }
  JourneyAnswer Answer(JourneyView&) override {
    switch (step_++) {
      case 0:
      case 1:
        return JourneyAnswer::Tap("ButtonSound");
      default:
        return JourneyAnswer::Tap("ButtonClose");
    }
  }

 private:
  int step_ = 0;
};

std::unique_ptr<ScreenAnswerer> MakeSettingAnswerer() { return std::make_unique<SettingAnswerer>(); }
