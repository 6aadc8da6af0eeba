/*
 * Builds the coin shop: a masked scroll list with a free offer, a video offer and a locked card,
 * plus a coin counter outside the window in the screen's top right corner. Offer makes the common
 * card, and BuildLayout adds the button and the status labels to it. Parts that change with
 * timers, remaining videos or the coin balance are kept in StateShop's fields; the rest is fixed
 * once built.
 */
#include "screens/StateShop.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShinyEffect.h"
#include "screens/CoinPart.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {

// One offer of the list: a cream card with its picture, its name and "+10" coins.
GameObject* Offer(GameObject* list, const std::string& name, float y, std::string_view picture,
                  const std::string& titleKey) {
  Image* card = Box(list, name, kCream, {0, y}, {780, 230}, 36);
  GameObject* c = Go(card);
  Picture(c, "Picture", picture, {-290, 0}, {160, 160});
  Localize(Label(c, "Title", "", 44, {-50, 42}, {320, 60}, kInk), titleKey);
  Picture(c, "Coin", "coin", {-150, -40}, {70, 70});
  // Both offers show FREE_COINS, so a different reward for one of them would need another
  // parameter here.
  Localize(Label(c, "Amount", "", 46, {-60, -40}, {140, 60}, kInk), "shop.coins", StateShop::FREE_COINS);
  return c;
}

}  // namespace

StateShop* StateShop::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* shop = MakeScreen<StateShop>(scene, nullptr, "Shop", true, parts);
  Ref<StateShop> ref(shop);
  GameObject* w = Window(parts.frame, "shop.title", {900, 1040}, [ref] {
    if (ref) ref->OnCloseClicked();
  });

  RectTransform* view = Element(w, "Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {820, 800});
  Go(view)->AddComponent<RectMask2D>();
  // Anchored and pivoted at the top, so extra height would grow downwards. At 800 it equals the
  // view, and the cards, centred at 255, -5 and -265 and 230 high, fit between 370 and -380; a
  // fourth card needs taller content.
  RectTransform* content = Element(Go(view), "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {820, 800});
  auto* scroll = Go(view)->AddComponent<ScrollRect>();
  scroll->content = content;
  shop->Scroll = scroll;
  GameObject* list = Go(content);

  GameObject* free = Offer(list, "FreeOffer", 255, "gift", "shop.free_gift");
  shop->FreeReward = FaceButton(free, "FreeReward", "green", "shop.get", "", {240, 0}, {250, 130}, [ref] {
    if (ref) ref->OnFreeClicked();
  });
  // This is the button's own caption, so writing the remaining time replaces the "shop.get" text
  // on its face.
  shop->FreeCoinTimeText = FaceCaption(shop->FreeReward.get());

  GameObject* video = Offer(list, "VideoOffer", -5, "video", "shop.video_coins");
  // Sits 10 units higher than the free button, so its lower edge at -55 clears the label below,
  // whose top is at -63.
  shop->VideoReward = FaceButton(video, "VideoReward", "purple", "shop.watch", "", {240, 10}, {250, 130}, [ref] {
    if (ref) ref->OnVideoClicked();
  });
  // The offer's camera shows while videos are left today.
  shop->VideoImage = &video->transform().Find("Picture")->gameObject();
  // Occupies the same rectangle as VideoTimeText, so the two would overprint if both showed text
  // at once.
  shop->VideoCoinCount = Label(video, "VideoCoinCount", "", 32, {240, -85}, {300, 44}, kInk);
  shop->VideoTimeText = Label(video, "VideoTimeText", "", 32, {240, -85}, {300, 44}, kInk);

  // What the shop will sell one day, locked for now.
  Image* more = Box(list, "MoreOffers", kCream, {0, -265}, {780, 230}, 36);
  // The group's alpha fades the card together with its lock and title.
  Go(more)->AddComponent<CanvasGroup>()->alpha = 0.6f;
  Picture(Go(more), "Lock", "lock", {-290, 0}, {140, 140});
  Localize(Label(Go(more), "Title", "", 44, {60, 0}, {560, 60}, kInk), "shop.more_soon");

  Text* coins = nullptr;
  // Top right, as on the time-up popup: the level's own counters stay readable at the top left.
  RectTransform* corner = Element(parts.frame, "CoinCorner", {1, 1}, {1, 1}, {-30, -110}, {300, 90});
  // CoinCounter hands back the amount label through its last argument, so coins can be read only
  // after this call.
  shop->coinPart = CoinCounter(scene, Go(corner), {0, 0}, &coins);
  shop->CoinValue = coins;
  shop->Coin = shop->coinPart->Coin;
  // Stretched over the coin as its child, so the shine keeps to the coin's area and moves with it.
  RectTransform* shine = Stretch(Go(shop->Coin.get()), "Shine");
  shop->CoinShiny = Go(shine)->AddComponent<ShinyEffect>();
  RegisterPopup(states, shop);
  return shop;
}
