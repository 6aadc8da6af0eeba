/*
 * Builds four separate booster popups from one template, giving each its own screen class, name,
 * picture and texts. Unlike the shared booster popup, the texts are localized here once and no
 * widgets are stored in the screen's fields.
 */
#include "screens/StateShopSingle.h"

#include "screens/ShopBoosterData.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {
// T must accept what BuildShopWindow expects and provide Kind(). The screen is not returned;
// registration is how the manager gets to know it.
template <class T>
void Build(Scene& scene, StateManager& states, BoosterType kind, const char* sprite) {
  ScreenParts parts;
  T* shop = MakeScreen<T>(scene, nullptr, StateShopSingle::PopupName(kind), true, parts);
  // The text keys come from the screen's own Kind(), while the popup name and the sprite come from
  // the arguments. The calls below must pair each class with its matching kind, or picture and
  // text would disagree.
  std::string kindName = ShopBoosterData::KindName(shop->Kind());
  GameObject* w = BoosterShop::BuildShopWindow(scene, *shop, parts.frame, "shop_booster.title");
  Picture(w, "ImageBooster", sprite, {0, 150}, {260, 260});
  Localize(Label(w, "TextTitle", "", 64, {0, 330}, {700, 90}, kInk), "shop_booster.name." + kindName);
  Text* description = Label(w, "TextDescription", "", 40, {0, -110}, {720, 140}, kInk);
  description->horizontalOverflow = HorizontalWrapMode::Wrap;
  Localize(description, "shop_booster.description." + kindName);
  RegisterPopup(states, shop);
}
}  // namespace

void StateShopSingle::BuildLayouts(Scene& scene, StateManager& states) {
  Build<StateShopHint>(scene, states, BoosterType::Hint, "hint");
  Build<StateShopFreeze>(scene, states, BoosterType::Freeze, "freeze");
  Build<StateShopMagnet>(scene, states, BoosterType::Magnet, "magnet");
  Build<StateShopTime>(scene, states, BoosterType::ExtraTime, "extra_time");
}
