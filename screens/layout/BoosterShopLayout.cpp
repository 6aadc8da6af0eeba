#include "screens/BoosterShop.h"

#include "engine/ui/Button.h"
#include "screens/CoinPart.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

GameObject* BoosterShop::BuildShopWindow(Scene& scene, BoosterShop& shop, GameObject* frame,
                                         const std::string& titleKey) {
  Ref<BoosterShop> ref(&shop);
  GameObject* w = Window(frame, titleKey, {860, 940}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Picture(w, "Rays", "glow", {0, 150}, {460, 460});
  Localize(Label(w, "Bundle", "", 60, {150, 60}, {200, 90}, kInk), "shop_booster.bundle", BUNDLE);
  shop.ButtonBuy = FaceButton(w, "ButtonBuy", "green", "shop_booster.buy", "", {0, -330}, {520, 160}, [ref] {
    if (ref) ref->OnBuyClicked();
  });
  // The price on the button: a coin and the amount.
  GameObject* face = &FaceCaption(shop.ButtonBuy.get())->transform().parent()->gameObject();
  FaceCaption(shop.ButtonBuy.get())->gameObject().SetActive(false);
  Picture(face, "Coin", "coin", {-70, 8}, {96, 96});
  shop.TextPrice = Label(face, "TextPrice", "", 64, {40, 8}, {200, 100});
  Text* coins = nullptr;
  // Top right, as on the time-up popup: the level's own counters stay readable at the top left.
  RectTransform* corner = Element(frame, "CoinCorner", {1, 1}, {1, 1}, {-30, -110}, {300, 90});
  shop.coinPart = CoinCounter(scene, Go(corner), {0, 0}, &coins);
  return w;
}
