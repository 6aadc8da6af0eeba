#include "screens/StateShopBooster.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateShopBooster* StateShopBooster::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* shop = MakeScreen<StateShopBooster>(scene, nullptr, "StateShopBooster", true, parts);
  Ref<StateShopBooster> ref(shop);
  GameObject* w = Window(parts.frame, "shop_booster.title", {800, 760}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Picture(w, "Icon", "shop", {0, 40}, {280, 280});
  RegisterPopup(states, shop);
  return shop;
}
