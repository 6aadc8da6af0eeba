#include "app/journey/ScreenAnswerer.h"

#include <array>
#include <set>
#include <utility>

#include "data/GameData.h"
#include "screens/StateShopSingle.h"

// The booster selection: sets the two pre-level boosters as the policy says (use: switch
// on what is owned; buy: also look into the shop once a level for what is out of stock,
// and buy more of one in stock when the coins allow, the two kinds by turns; none: switch off), then Play.
class BoosterSelectAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    const std::string& boosters = view.policy().boosters;
    // Both kinds get their turn at the shop: the first one looked at changes every level.
    std::array<const char*, 2> kinds = {"Magnet", "ExtraTime"};
    if (GameData::GetCurrentLevel() % 2) std::swap(kinds[0], kinds[1]);
    for (const char* kind : kinds) {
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
