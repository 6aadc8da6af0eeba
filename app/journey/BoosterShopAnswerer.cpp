#include "app/journey/ScreenAnswerer.h"

#include "data/GameData.h"
#include "screens/BoosterShop.h"

// A booster shop: with boosters=buy, Buy when the coins are there; without them, Buy once
// anyway (the coin shop opens on top, where the bot takes what is free) and, back here,
// Buy if that was enough. Otherwise Close.
class BoosterShopAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    auto* shop = dynamic_cast<BoosterShop*>(&view.screen());
    if (!shop) return JourneyAnswer::Tap("ButtonClose");
    if (shop->callOnce()) return JourneyAnswer::Wait();  // paying, then it closes
    if (view.policy().boosters == "buy") {
      if (GameData::GetGem() >= shop->Price()) return JourneyAnswer::Tap("ButtonBuy");
      // Once per opening (coming back from the coin shop is the same opening).
      if (askedAtEntry_ != shop->timesEntered()) {
        askedAtEntry_ = shop->timesEntered();
        return JourneyAnswer::Tap("ButtonBuy");
      }
    }
    return JourneyAnswer::Tap("ButtonClose");
  }

 private:
  int askedAtEntry_ = -1;
};

std::unique_ptr<ScreenAnswerer> MakeBoosterShopAnswerer() { return std::make_unique<BoosterShopAnswerer>(); }
