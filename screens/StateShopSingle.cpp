/*
 * Maps each booster kind to its popup name and fixed price, and reports purchases under the kind's
 * number.
 */
#include "screens/StateShopSingle.h"

#include "services/analytics/GameEventLog.h"

const char* StateShopSingle::PopupName(::BoosterType kind) {
  switch (kind) {
    case BoosterType::Hint:
      return "ShopHint";
    case BoosterType::Freeze:
      return "ShopFreeze";
    case BoosterType::Magnet:
      return "ShopMagnet";
    case BoosterType::ExtraTime:
      return "ShopTime";
  }
  return "";
}

int StateShopSingle::FixedPrice(::BoosterType kind) {
  switch (kind) {
    case BoosterType::Hint:
    case BoosterType::Freeze:
      return 90;
    case BoosterType::Magnet:
      return 190;
    case BoosterType::ExtraTime:
      return 290;
  }
  // A kind without a case ends here, so a new one needs its case both here and in PopupName.
  return 0;
}

void StateShopSingle::TrackPurchase() const { GameEventLog::TrackBuyBooster(static_cast<int>(Kind()), false); }
