/*
 * Fills the booster shop for the kind held in the static BoosterType, from that kind's data and
 * localized texts.
 */
#include "screens/StateShopBooster.h"

#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "screens/ShopBoosterData.h"
#include "ui/LocalizedText.h"

const char* StateShopBooster::KindName(::BoosterType type) { return ShopBoosterData::KindName(type); }

void StateShopBooster::UpdateUI() {
  if (auto data = ShopBoosterData::instance().GetBoosterData(BoosterType)) {
    boosterPrice = data->BoosterPrice;
    if (ImageBooster) ImageBooster->sprite = engine::SpriteLibrary::Default().Get(data->BoosterImage);
    if (TextDescription) Localize(TextDescription.get(), data->BoosterDescritption);
  }
  if (TextTitle) Localize(TextTitle.get(), std::string("shop_booster.name.") + KindName(BoosterType));
  // Runs last, so that Price() already returns this kind's price when the base class updates its
  // part.
  BoosterShop::UpdateUI();
}
