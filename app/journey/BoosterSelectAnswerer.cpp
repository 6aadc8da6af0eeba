#include "app/journey/ScreenAnswerer.h"

#include <set>

#include "data/GameData.h"
#include "screens/StateShopSingle.h"

// The booster selection: sets the two pre-level boosters as the policy says (use: switch
// on what is owned; buy: also look into the shop once a level for what is out of stock,
// and buy more of one in stock when the coins allow; none: switch off), then Play.
class BoosterSelectAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    const std::string& boosters = view.policy().boosters;
    for (const char* kind : {"Magnet", "ExtraTime"}) {
      std::string k = kind;
      if (!view.IsShown(k + "UnlockedPart")) continue;
      bool on = view.IsShown(k + "ActivePart");
      bool off = view.IsShown(k + "DisactivePart");
      bool outOfStock = view.IsShown(k + "OutOfStockPart");
      if (boosters == "none" && on) return JourneyAnswer::Tap("Button" + k);
      if (boosters != "none" && off) return JourneyAnswer::Tap("Button" + k);
      std::string visit = k + "@" + std::to_string(GameData::GetCurrentLevel());
      if (boosters == "buy" && outOfStock) {
        if (shopVisits_.insert(visit).second) return JourneyAnswer::Tap("Button" + k);
      }
      BoosterType type = k == "Magnet" ? BoosterType::Magnet : BoosterType::ExtraTime;
      if (boosters == "buy" && !outOfStock && GameData::GetGem() >= StateShopSingle::FixedPrice(type) &&
          view.CanTap("BuyMore" + k) && shopVisits_.insert(visit).second)
        return JourneyAnswer::Tap("BuyMore" + k);
    }
    return JourneyAnswer::Tap("ButtonPlay");
  }

 private:
  std::set<std::string> shopVisits_;
};

std::unique_ptr<ScreenAnswerer> MakeBoosterSelectAnswerer() {
  return std::make_unique<BoosterSelectAnswerer>();
}
