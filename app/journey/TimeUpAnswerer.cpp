#include "app/journey/ScreenAnswerer.h"

#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"

// The time-up popup: a continue as the policy says when it can be had (a video that is
// ready, or the coins for the price), else no thanks (twice when stars are at stake).
class TimeUpAnswerer final : public ScreenAnswerer {
 public:
  void Begin(JourneyView&) override { videoTried_ = false; }

  JourneyAnswer Answer(JourneyView& view) override {
    const std::string& how = view.policy().continueWith;
    if (how == "video" && !videoTried_ && view.CanTap("VideoContinue")) {
      videoTried_ = true;
      return JourneyAnswer::Tap("VideoContinue");
    }
    if (how == "coins" && GameData::GetGem() >= FirebaseRemoteConfigMgr::coinToContinue) {
      if (view.CanTap("ButtonCoinContinue")) return JourneyAnswer::Tap("ButtonCoinContinue");
      if (view.CanTap("ButtonCoinContinueFreePart")) return JourneyAnswer::Tap("ButtonCoinContinueFreePart");
    }
    return JourneyAnswer::Tap("ButtonNoThanks");
  }

 private:
  bool videoTried_ = false;
};

std::unique_ptr<ScreenAnswerer> MakeTimeUpAnswerer() { return std::make_unique<TimeUpAnswerer>(); }
