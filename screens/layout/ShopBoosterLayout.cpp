/*
 * Builds one booster shop screen whose picture, title and description are fields, so the same
 * popup can present different boosters. The hint picture is a starting value, and both texts start
 * empty.
 */
#include "screens/StateShopBooster.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateShopBooster* StateShopBooster::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* shop = MakeScreen<StateShopBooster>(scene, nullptr, "StateShopBooster", true, parts);
  GameObject* w = BuildShopWindow(scene, *shop, parts.frame, "shop_booster.title");
  shop->ImageBooster = Picture(w, "ImageBooster", "hint", {0, 150}, {260, 260});
  shop->TextTitle = Label(w, "TextTitle", "", 64, {0, 330}, {700, 90}, kInk);
  // Sibling order is drawing order, so this puts the title behind the picture although it was
  // created after it.
  shop->TextTitle->gameObject().transform().SetSiblingIndex(1);
  Text* description = Label(w, "TextDescription", "", 40, {0, -110}, {720, 140}, kInk);
  description->horizontalOverflow = HorizontalWrapMode::Wrap;
  shop->TextDescription = description;
  RegisterPopup(states, shop);
  return shop;
}
