/*
 * Builds the popup where boosters are picked before a level: a level label, two booster buttons, a
 * play button and a close button. One helper makes both boosters and returns the handles to their
 * parts, which the screen keeps so that its own code can switch looks and set quantities. Presses
 * go back to the screen's methods through a shared Ref, and the popup is registered last, when
 * those handles are filled.
 */
#include "screens/StateBoosterSelection.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/CustomBaseButton.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {

// One pre-level booster: its button and its five looks.
StateBoosterSelection::PreBooster PreBoosterButton(GameObject* w, const std::string& name,
                                                   std::string_view icon, const char* captionKey,
                                                   int unlockLevel, Vec2 pos,
                                                   std::function<void()> onClick,
                                                   std::function<void()> onBuyMore) {
  StateBoosterSelection::PreBooster p;
  CustomBaseButton* button = RoundButton(w, "Button" + name, "round_blue", "", pos, 230, std::move(onClick));
  p.button = button;
  GameObject* b = Go(button);
  // The looks are centred boxes of one size laid over each other, and this helper switches none of
  // them off; the code that holds the returned struct has to choose which are active.
  RectTransform* locked = Element(b, name + "LockedPart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 230});
  Picture(Go(locked), "Lock", "lock", {0, 14}, {120, 120});
  Localize(Label(Go(locked), "Caption", "", 34, {0, -70}, {220, 50}), "booster_select.unlock_at",
           unlockLevel);
  p.LockedPart = Go(locked);
  RectTransform* unlocked = Element(b, name + "UnlockedPart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 230});
  GameObject* u = Go(unlocked);
  // The icon, the three state parts, the buy button and the quantity badge all hang under this
  // part, so deactivating it hides them together.
  p.UnlockedPart = u;
  Picture(u, "Icon", icon, {0, 6}, {150, 150});
  RectTransform* inactive = Element(u, name + "DisactivePart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 230});
  Picture(Go(inactive), "Off", "round_grey", {80, 80}, {70, 70});
  p.DisactivePart = Go(inactive);
  RectTransform* active = Element(u, name + "ActivePart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 230});
  Picture(Go(active), "Glow", "glow", {0, 0}, {300, 300})->transform().SetSiblingIndex(0);
  Picture(Go(active), "Check", "check", {80, 80}, {80, 80});
  p.ActivePart = Go(active);
  RectTransform* outOfStock = Element(u, name + "OutOfStockPart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 230});
  Picture(Go(outOfStock), "Plus", "plus", {80, 80}, {76, 76});
  p.OutOfStockPart = Go(outOfStock);
  // A "+" at the bottom right opens the booster's own shop.
  RoundButton(u, "BuyMore" + name, "round_green", "plus", {84, -84}, 76, std::move(onBuyMore));
  Image* badge = Picture(u, "Badge", "badge", {-78, 78}, {78, 78});
  p.Quantity = Label(Go(badge), name + "Quantity", "", 40, {0, 2}, {78, 60});
  // The caption belongs to the window and not to the button, so it needs the button's position
  // added: the magnet at y 30 gets its caption at -130. It also stays visible when the locked or
  // unlocked part is switched off.
  Localize(Label(w, name + "Caption", "", 44, {pos.x, pos.y - 160}, {300, 60}, kInk), captionKey);
  return p;
}

}  // namespace

StateBoosterSelection* StateBoosterSelection::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* select =
      MakeScreen<StateBoosterSelection>(scene, nullptr, "StateBoosterSelect", true, parts);
  // The handlers capture this Ref and test it before calling, rather than keeping a raw pointer
  // that could outlive the screen.
  Ref<StateBoosterSelection> ref(select);
  GameObject* w = Window(parts.frame, "booster_select.title", {820, 900});
  select->LevelText = Label(w, "LevelText", "", 64, {0, 270}, {600, 100}, kInk);
  Localize(Label(w, "Hint", "", 40, {0, 190}, {740, 60}, kInk), "booster_select.hint");
  // The sum only feeds the number in the lock's caption: a constant of 5 would print 7. Changing
  // it here does not change when the booster unlocks.
  select->magnet = PreBoosterButton(w, "Magnet", "magnet", "booster_select.magnet",
                                    MAGNET_UNLOCK_ABOVE + 2, {-170, 30}, [ref] {
                                      if (ref) ref->OnMagnetClicked();
                                    }, [ref] {
                                      if (ref) ref->OnBuyMoreClicked(BoosterType::Magnet);
                                    });
  select->extraTime = PreBoosterButton(w, "ExtraTime", "extra_time", "booster_select.extra_time",
                                       TIME_UNLOCK_ABOVE + 2, {170, 30}, [ref] {
                                         if (ref) ref->OnTimeBoosterClicked();
                                       }, [ref] {
                                         if (ref) ref->OnBuyMoreClicked(BoosterType::ExtraTime);
                                       });
  select->ButtonPlay =
      FaceButton(w, "ButtonPlay", "green", "common.play", "play", {0, -300}, {560, 160}, [ref] {
        if (ref) ref->OnPlayClicked();
      });
  // Kept as a GameObject, unlike ButtonPlay, so Go unwraps the button first.
  select->ButtonClose =
      Go(RoundButton(w, "ButtonClose", "round_red", "close", {380, 426}, 124, [ref] {
        if (ref) ref->OnCloseClicked();
      }));
  RegisterPopup(states, select);
  return select;
}
