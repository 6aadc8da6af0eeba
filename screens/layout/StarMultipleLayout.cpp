#include "screens/StateStarMultiple.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteLibrary.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

namespace {

// The scale under the sweeping indicator: one coloured zone per multiplier, mirrored about
// the middle, cut at the bounds the multiplier reads (so what the player sees is what the
// tap gets), with its multiplier written on it.
void Scale(GameObject* parent, const std::array<float, 4>& bounds) {
  const Color colours[4] = {Color::Hex(0x4cc76a), Color::Hex(0xa6d843), Color::Hex(0xffb23e),
                            Color::Hex(0xff6b5b)};
  const float edge = bounds[3] - 9;  // the scale's end, a little inside the last bound
  Box(parent, "ScaleBack", kPlum, {0, 0}, {2 * edge + 24, 104}, 30);
  float inner = 0;
  for (int zone = 0; zone < 4; ++zone) {
    float outer = zone < 3 ? bounds[static_cast<size_t>(zone)] : edge;
    for (int side : {-1, 1}) {
      if (zone == 0 && side < 0) continue;  // the middle zone is one box
      float from = zone == 0 ? -outer : inner, to = outer;
      float centre = zone == 0 ? 0 : side * (from + to) / 2;
      Image* box = Box(parent, "Zone" + std::to_string(5 - zone) + (side < 0 ? "L" : "R"),
                       colours[zone], {centre, 0}, {to - from - 4, 80}, zone == 3 ? 18 : 6, false);
      Localize(Label(Go(box), "Text", "", 40, {0, 0}, {120, 70}), "star_multiple.zone", 5 - zone);
    }
    inner = outer;
  }
}

}  // namespace

StateStarMultiple* StateStarMultiple::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* popup = MakeScreen<StateStarMultiple>(scene, nullptr, "StarMultiple", true, parts);
  Ref<StateStarMultiple> ref(popup);
  GameObject* w = Window(parts.frame, "star_multiple.title", {900, 1120});

  // The light behind the star turns slowly while the popup is shown.
  Image* rays = Picture(w, "Rays", "rays", {0, 260}, {620, 620});
  DOLocalRotate(rays->transform(), {0, 0, -360}, 12, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .SetId(LIGHT_TWEEN_ID)
      .Pause();
  Picture(w, "Star", "star", {0, 260}, {280, 280});
  Localize(Label(w, "Caption", "", 44, {0, 80}, {780, 60}, kInk), "star_multiple.caption");
  popup->TextStarQuanlity = Label(w, "TextStarQuanlity", "", 84, {0, -10}, {600, 110}, kInk);
  popup->StarTargetl = Element(w, "StarTarget", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {10, 10});

  RectTransform* scale = Element(w, "Scale", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {640, 110});
  Scale(Go(scale), popup->levels);
  // The indicator hangs over the scale; its anchored x is the point read.
  RectTransform* indicator = Element(Go(scale), "Indicator", {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {popup->MoveLimit.x, 0}, {44, 150});
  Box(Go(indicator), "Needle", kCream, {0, 0}, {16, 140}, 8);
  Box(Go(indicator), "Knob", kInk, {0, 70}, {44, 44}, 22, false);
  popup->Indicator = indicator;

  popup->ButtonMultiple = FaceButton(w, "ButtonMultiple", "green", "star_multiple.claim_x", "video",
                                     {0, -330}, {600, 160}, [ref] {
                                       if (ref) ref->OnMultipleClaimClicked();
                                     });
  popup->TextMultiple = FaceCaption(popup->ButtonMultiple.get());
  popup->ButtonClaim = FaceButton(w, "ButtonClaim", "blue", "star_multiple.claim", "", {0, -480},
                                  {420, 120}, [ref] {
                                    if (ref) ref->OnClaimClicked();
                                  });

  GameObject* star = scene.FindTemplate("Star");
  if (!star) {
    star = scene.CreateTemplate("Star");
    star->AddComponent<RectTransform>()->SetSizeDelta({64, 64});
    auto* img = star->AddComponent<Image>();
    img->sprite = SpriteLibrary::Default().Get("star");
    img->raycastTarget = false;
  }
  popup->StarTemplate = star;
  RegisterPopup(states, popup);
  return popup;
}
