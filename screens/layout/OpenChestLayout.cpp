/*
 * Builds the chest popup: a chest in front of turning rays, a coin amount, a row of two reward
 * slots and a claim button. Slot creates the alternative icons of a slot and writes them into the
 * popup's fields, leaving the choice of which one to show to the screen. The rays' tween is
 * created paused and has to be started through its id.
 */
#include "screens/StateOpenChest.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {

// One reward slot: the icons that can fill it (one shown at a time) and its amount.
Text* Slot(GameObject* row, const std::string& name, std::initializer_list<std::pair<const char*, Ref<GameObject>*>> icons) {
  RectTransform* slot = Element(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 120});
  // The icons share one position, so two active at once would overlap. The sprite name doubles as
  // the object name, and the created object is written through the caller's pointer.
  for (auto [sprite, out] : icons) *out = Go(Picture(Go(slot), sprite, sprite, {-60, 0}, {120, 120}));
  return Label(Go(slot), "Amount", "", 64, {70, 0}, {150, 100}, kInk);
}

}  // namespace

StateOpenChest* StateOpenChest::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* popup = MakeScreen<StateOpenChest>(scene, nullptr, "OpenChest", true, parts);
  Ref<StateOpenChest> ref(popup);
  GameObject* w = Window(parts.frame, "open_chest.title", {860, 1000});

  Image* rays = Picture(w, "Rays", "rays", {0, 190}, {640, 640});
  // A full turn ends where it began, so FastBeyond360 is needed to make it rotate at all. Linear
  // easing keeps the speed at 360 / 12 = 30 degrees per second, with no hitch when the loop
  // restarts.
  DOLocalRotate(rays->transform(), {0, 0, -360}, 12, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .SetId(LIGHT_TWEEN_ID)
      .Pause();
  popup->ImageChest = Picture(w, "ImageChest", "chest", {0, 190}, {380, 380});

  RectTransform* coins = Element(w, "Coins", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {400, 110});
  Picture(Go(coins), "Coin", "coin", {-70, 0}, {110, 110});
  popup->TextCoinQuanlity = Label(Go(coins), "TextCoinQuanlity", "", 72, {70, 0}, {200, 100}, kInk);

  RectTransform* row = Element(w, "CanvasGroupReward", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -190},
                               {ROW_WIDTH_TWO, 100});
  popup->CanvasGroupReward = row;
  // The amount label belongs to the whole slot: TextHintQuanlity also carries the number when the
  // slot shows the freeze icon, and TextFreezeQuanlity does so for magnet and extra time.
  popup->TextHintQuanlity = Slot(Go(row), "FirstSlot", {{"hint", &popup->Hint}, {"freeze", &popup->Freeze}});
  popup->TextFreezeQuanlity =
      Slot(Go(row), "SecondSlot", {{"magnet", &popup->Magnet}, {"extra_time", &popup->ExtraTime}});

  popup->ButtonClaim = FaceButton(w, "ButtonClaim", "green", "open_chest.claim", "", {0, -370}, {480, 150}, [ref] {
    if (ref) ref->OnClaimClick();
  });
  RegisterPopup(states, popup);
  return popup;
}
