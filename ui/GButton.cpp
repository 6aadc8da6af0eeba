/*
 * Turns pointer events on the button into movement, sound, vibration and colour fades. Start must
 * run before the first press, because it records the resting position and colours that a release
 * goes back to. Both handlers then ask the engine button whether it is interactable. Position and
 * scale jump at once, while colours go through tweens kept in fades_.
 */
#include "ui/GButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/AudioSystem.h"
#include "ui/VibrateManager.h"

void GButton::Start() {
  if (!graphic && isShadowLike) {
    engine::Transform* parent = transform().parent();
    engine::Log::Error("GButton without a graphic under " +
                       (parent ? parent->gameObject().name() : std::string()));
  }
  if (graphic) originPos = graphic->anchoredPosition();
  _button = gameObject().GetComponent<engine::Button>();
  if (canTintGraphics) {
    originColors.clear();
    // An empty slot still gets a colour, so that originColors keeps the same indices as tints for
    // Untint.
    for (auto& g : tints) originColors.push_back(g ? g->color : engine::Color::White());
  }
}

bool GButton::ButtonInteractable() const { return _button && _button->IsInteractable(); }

void GButton::OnPointerDown(engine::PointerEventData&) {
  if (!ButtonInteractable()) {
    if (canPlaySoundInActive) AudioSystem::playEffect("ui_decline", 1);
    return;
  }
  // Counted from the recorded position, so repeated presses never add up: from y 100 with yOffset
  // 22 it is 78 every time.
  if (isShadowLike && graphic) graphic->SetAnchoredPosition({originPos.x, originPos.y - yOffset});
  if (isScale && graphic) graphic->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
  if (canPlaySoundActive) AudioSystem::playEffect("Button2", 1);
  if (canVibrate)
    if (VibrateManager* v = VibrateManager::I()) v->Haptic(HapticTypes::LightImpact);
  if (canTintGraphics) Tint();
}

void GButton::OnPointerUp(engine::PointerEventData&) {
  if (!ButtonInteractable()) return;
  if (isShadowLike && graphic) graphic->SetAnchoredPosition(originPos);
  if (isScale && graphic) graphic->transform().SetLocalScale({1, 1, 1});
  if (canTintGraphics) Untint();
}

void GButton::Tint() {
  // A quick tap can release within the 0.1 s fade; the old tweens must go, or two would write one
  // colour.
  for (auto& f : fades_) f.Kill();
  fades_.clear();
  for (auto& g : tints)
    if (g)
      fades_.push_back(engine::DOColor(*g, tintColor, TINT_DURATION).SetEase(engine::Ease::Linear));
}

void GButton::Untint() {
  for (auto& f : fades_) f.Kill();
  fades_.clear();
  for (size_t i = 0; i < tints.size() && i < originColors.size(); ++i)
    if (engine::Graphic* g = tints[i].get())
      fades_.push_back(
          engine::DOColor(*g, originColors[i], TINT_DURATION).SetEase(engine::Ease::Linear));
}
