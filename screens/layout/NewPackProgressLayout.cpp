/*
 * Builds a strip that starts with zero height and holds a badge, a caption and a progress bar. The
 * strip, the contents' CanvasGroup, the fill image and its text go into the popup's fields, so
 * height, opacity and progress can be changed separately. There are no buttons.
 */
#include "screens/StateNewPackProgress.h"

#include "engine/ui/CanvasGroup.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateNewPackProgress* StateNewPackProgress::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* popup = MakeScreen<StateNewPackProgress>(scene, nullptr, "NewPackProgress", true, parts);
  // The strip runs across the whole screen; it unrolls from its middle line.
  RectTransform* strip = Element(parts.frame, "ProgressParent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80},
                                 {STRIP_WIDTH, 0});
  Image* back = Picture(Go(strip), "Back", "", {0, 0}, {0, 0});
  // The backing follows the strip's size, so changing the strip's height is enough to open or
  // close both.
  back->rectTransform().FillParent();
  back->color = kPlum;
  RectTransform* contents = Stretch(Go(strip), "Contents");
  popup->ProgressCvg = Go(contents)->AddComponent<CanvasGroup>();
  Picture(Go(contents), "Badge", "chest_open", {-380, 20}, {200, 200});
  Localize(Label(Go(contents), "Caption", "", 58, {90, 70}, {700, 80}, kGold), "new_pack_progress.caption");
  Picture(Go(contents), "Track", "bar_track", {90, -40}, {640, 64}, ImageType::Sliced)->pixelsPerUnitMultiplier = 1.6f;
  // Has the same position and size as the track, so the filled part covers it exactly; move or
  // resize the two together.
  popup->ProgressImage = Picture(Go(contents), "ProgressImage", "bar_fill_gold", {90, -40}, {640, 64}, ImageType::Filled);
  popup->ProgressText = Label(Go(contents), "ProgressText", "", 44, {90, -40}, {240, 64});
  popup->ProgressParent = strip;
  RegisterPopup(states, popup);
  return popup;
}
