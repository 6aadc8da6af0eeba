/*
 * Builds the popup for a cleared level: a star over turning rays, the progress towards the next
 * pack, and the buttons for home and next. Alternative parts are created together in the same
 * place, and their handles are stored on the screen, whose own code decides what shows.
 * Registration comes last, after the handles are set.
 */
#include "screens/StateClear.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateClear* StateClear::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* clear = MakeScreen<StateClear>(scene, nullptr, "Clear", true, parts);
  Ref<StateClear> ref(clear);
  GameObject* w = Window(parts.frame, "clear.title", {820, 940});
  // The light behind the star turns slowly (warm: added light would vanish in the panel).
  Image* rays = Picture(w, "Rays", "rays", {0, 200}, {520, 520});
  rays->color = Color::Hex(0xffcf4d);
  // FastBeyond360 is needed for a full turn, since the default mode takes the shortest way and 360
  // degrees would not move. Linear ease avoids a slowdown at each 12 s seam, and -1 loops forever.
  DOLocalRotate(rays->transform(), {0, 0, -360}, 12, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
  Picture(w, "Star", "star", {0, 200}, {260, 260});
  clear->TextLevel = Label(w, "TextLevel", "", 56, {0, 350}, {600, 80}, kInk);

  // Holds two versions of the same size, progress or "all packs", so both can be hidden at once
  // through NewPackPart.
  RectTransform* pack = Element(w, "NewPackPart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {700, 200});
  clear->NewPackPart = Go(pack);
  RectTransform* has = Element(Go(pack), "HasPackToUnlockPart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 200});
  Localize(Label(Go(has), "Caption", "", 44, {0, 50}, {680, 60}, kInk), "clear.next_pack");
  Picture(Go(has), "Track", "bar_track", {0, -30}, {560, 48}, ImageType::Sliced)->pixelsPerUnitMultiplier = 1.6f;
  clear->ProgressImage = Picture(Go(has), "ProgressImage", "bar_fill_gold", {0, -30}, {560, 48}, ImageType::Filled);
  clear->ProgressText = Label(Go(has), "ProgressText", "", 38, {0, -30}, {200, 48});
  clear->HasPackToUnlockPart = Go(has);
  RectTransform* none = Element(Go(pack), "NoPackToUnlockPart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 200});
  Localize(Label(Go(none), "Caption", "", 44, {0, 0}, {680, 60}, kInk), "clear.all_packs");
  clear->NoPackToUnlockPart = Go(none);

  clear->ButtonHome = FaceButton(w, "ButtonHome", "blue", "clear.home", "home", {-195, -300},
                                 {360, 150}, [ref] {
                                   if (ref) ref->OnHomeClicked();
                                 });
  clear->ButtonNext = FaceButton(w, "ButtonNext", "green", "clear.next", "play", {195, -300},
                                 {360, 150}, [ref] {
                                   if (ref) ref->OnNextClicked();
                                 });
  // This text has exactly the place and size of ButtonNext, and neither is hidden here, so showing
  // both would overlap them.
  clear->TextReward = Label(w, "TextReward", "", 40, {195, -300}, {360, 150}, kInk);
  // Wrapping keeps a long translation within the 360 width.
  clear->TextReward->horizontalOverflow = HorizontalWrapMode::Wrap;
  Localize(clear->TextReward.get(), "clear.chest_waiting");
  RegisterPopup(states, clear);
  return clear;
}
