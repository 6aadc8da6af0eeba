/*
 * Builds a disabled canvas holding a band, a backdrop and a text, then polls SaveHealth every
 * frame and derives the band's opacity from a single elapsed-time counter. Awake has to run first,
 * as Show only fills in what it built. Show resets the counter, and Update advances it, fades the
 * group and disables the canvas when the time is up.
 */
#include "ui/SaveNoticeToast.h"

#include "data/SaveHealth.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "ui/Localization.h"

#include <algorithm>

using engine::UiFactory;

namespace {
// Text() returns a reference, so its empty result must be an object that outlives the call.
const std::string kNoText;
}  // namespace

void SaveNoticeToast::Awake() {
  engine::Canvas* canvas = UiFactory::CreateCanvas(scene(), "SaveNoticeCanvas", SORTING_ORDER);
  canvas->overrideSorting = true;
  canvas->SetEnabled(false);
  canvas_ = canvas;
  // A band across the top of the screen, below the notch area.
  engine::RectTransform* band =
      UiFactory::CreateElement(&canvas->gameObject(), "SaveNotice", {0.5f, 1}, {0.5f, 1}, {0, -260}, {960, 150});
  auto* group = band->gameObject().AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  group->interactable = false;
  group_ = group;
  engine::Image* back = UiFactory::CreateImage(&band->gameObject(), "Back", "", {0, 0}, {960, 150});
  back->color = engine::Color::Hex(0x2b2238);
  back->raycastTarget = false;
  engine::Text* text = UiFactory::CreateText(&band->gameObject(), "Text", "", 40, {0, 0}, {900, 130},
                                             engine::TextAnchor::MiddleCenter, engine::Color::Hex(0xffffff));
  text->raycastTarget = false;
  text_ = text;
}

void SaveNoticeToast::Show(const std::string& text) {
  if (engine::Text* t = text_.get()) t->text = text;
  if (engine::Canvas* c = canvas_.get()) c->SetEnabled(true);
  showing_ = true;
  // A notice that replaces another gets its full fade and hold, not the remainder of the old one.
  shownFor_ = 0;
}

void SaveNoticeToast::Update() {
  SaveHealth::Notice notice = SaveHealth::TakeNotice();
  if (notice != SaveHealth::Notice::None) {
    Show(Tr(SaveHealth::TextKey(notice, SaveHealth::Problem())));
    // The clock starts with the next frame, so the time of the frame that took the notice is not
    // counted.
    return;
  }
  if (!showing_) return;
  shownFor_ += scene().time().unscaledDeltaTime;
  const double total = 2 * FADE_SECONDS + HOLD_SECONDS;
  // The lowest of full opacity, the fade-in ramp and the fade-out ramp. With 0.3 s fades and a 4 s
  // hold the total is 4.6 s: opacity is 0.5 at 0.15 s, 1 at 2 s and 0.5 again at 4.45 s.
  double a = std::min({1.0, shownFor_ / FADE_SECONDS, (total - shownFor_) / FADE_SECONDS});
  // The last frame usually overshoots the total, which makes the fade-out ramp negative; the clamp
  // ends it at 0.
  if (engine::CanvasGroup* g = group_.get()) g->alpha = static_cast<float>(std::max(0.0, a));
  if (shownFor_ >= total) {
    showing_ = false;
    if (engine::Canvas* c = canvas_.get()) c->SetEnabled(false);
  }
}

const std::string& SaveNoticeToast::Text() const {
  const engine::Text* t = text_.get();
  return t ? t->text : kNoText;
}

float SaveNoticeToast::Alpha() const {
  const engine::CanvasGroup* g = group_.get();
  return g ? g->alpha : 0;
}
