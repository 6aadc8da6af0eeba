#include "app/journey/ScreenAnswerer.h"

#include "data/GameData.h"
#include "screens/StateFail.h"

// The fail popup: a skip as the policy says when one is offered and can be had, else
// Restart (with the relief the failure earned).
class FailAnswerer final : public ScreenAnswerer {
 public:
  void Begin(JourneyView&) override { videoTried_ = false; }

  JourneyAnswer Answer(JourneyView& view) override {
    const std::string& how = view.policy().skipWith;
    if (view.IsShown("ButtonSkip")) {
      if (how == "video" && !videoTried_ && view.IsShown("PanelSkipVideo") && view.CanTap("ButtonSkip")) {
        videoTried_ = true;
        return JourneyAnswer::Tap("ButtonSkip");
      }
      if (how == "coins" && view.IsShown("PanelSkipCoin") && GameData::GetGem() >= StateFail::COIN_TO_SKIP)
        return JourneyAnswer::Tap("ButtonSkip");
    }
    return JourneyAnswer::Tap("ButtonRestart");
  }

 private:
  bool videoTried_ = false;
};

std::unique_ptr<ScreenAnswerer> MakeFailAnswerer() { return std::make_unique<FailAnswerer>(); }
