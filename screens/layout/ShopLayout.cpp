#include "screens/StateShop.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateShop* StateShop::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* screen = MakeScreen<StateShop>(scene, nullptr, "Shop", true, parts);
  Ref<StateShop> ref(screen);
  Picture(Window(parts.frame, "shop.title", {800, 760},
                 [ref] {
                   if (ref) ref->OnCloseClicked();
                 }),
          "Icon", "coin", {0, 40}, {280, 280});
  RegisterPopup(states, screen);
  return screen;
}
