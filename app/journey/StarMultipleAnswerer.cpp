#include "app/journey/ScreenAnswerer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/StateStarMultiple.h"

// The star multiplier: Claim, or with video=yes Claim xN timed like a player would — when
// the indicator is in the x5 middle (or after a few sweeps, wherever it is); a video that
// could not be had falls back to Claim.
class StarMultipleAnswerer final : public ScreenAnswerer {
 public:
  static constexpr double kPatience = 4;

  void Begin(JourneyView&) override { videoTried_ = false; }

  JourneyAnswer Answer(JourneyView& view) override {
    if (view.policy().video && !videoTried_) {
      auto* popup = dynamic_cast<StateStarMultiple*>(&view.screen());
      if (popup && popup->videoPending()) return JourneyAnswer::Wait();
      if (view.CanTap("ButtonMultiple")) {
        engine::GameObject* indicator = view.Find("Indicator");
        auto* rect = indicator ? indicator->GetComponent<engine::RectTransform>() : nullptr;
        bool middle = rect && popup &&
                      StateStarMultiple::MultipleIndexAt(rect->anchoredPosition().x, popup->levels) == 5;
        if (!middle && view.SecondsInFront() < kPatience) return JourneyAnswer::Wait();
        videoTried_ = true;
        return JourneyAnswer::Tap("ButtonMultiple");
      }
    }
    if (auto* popup = dynamic_cast<StateStarMultiple*>(&view.screen()); popup && popup->didGetStars())
      return JourneyAnswer::Wait();  // the multiplied stars are flying in
    return JourneyAnswer::Tap("ButtonClaim");
  }

 private:
  bool videoTried_ = false;
};

std::unique_ptr<ScreenAnswerer> MakeStarMultipleAnswerer() { return std::make_unique<StarMultipleAnswerer>(); }
