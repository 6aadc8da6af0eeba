/*
 * Sizes a canvas to the display and answers questions about its place among nested canvases. Awake
 * registers it with the UiSystem and lays it out; OnDestroy undoes the registration. Scale and
 * layout are decided by the topmost canvas, found by climbing the parents, so nested canvases
 * follow its settings.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

// order_ and registered_ are not carried over; the copy gets its own when its Awake registers it.
Canvas::Canvas(const Canvas& o)
    : Cloneable<Canvas>(o),
      sortingOrder(o.sortingOrder),
      overrideSorting(o.overrideSorting),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight) {}

void Canvas::Awake() {
  gameObject().GetOrAddComponent<RectTransform>();
  UiSystem& ui = scene().GetSystem<UiSystem>();
  order_ = ui.Register(this);
  registered_ = true;
  RefreshLayout();
}

void Canvas::OnDestroy() {
  if (!registered_) return;
  // FindSystem can return null, in which case there is nothing to unregister from.
  if (UiSystem* ui = scene().FindSystem<UiSystem>()) ui->Unregister(this);
  registered_ = false;
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The climb does not stop at the first hit, so the topmost canvas wins.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

// Blends the two ratios as logarithms, so doubling and halving cancel out: screen 1600x300 against
// reference 800x600 at match 0.5 gives logs 1 and -1, hence scale 1, where a plain average would
// give 1.25.
float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  float m = Mathf::Clamp01(match);
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
  const Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  const Display& d = scene().display();
  return ScaleFactorFor({static_cast<float>(d.width()), static_cast<float>(d.height())},
                        root->referenceResolution, root->matchWidthOrHeight);
}

Rect Canvas::pixelRect() const {
  if (isRootCanvas()) {
    const Display& d = scene().display();
    return {0, 0, static_cast<float>(d.width()), static_cast<float>(d.height())};
  }
  auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->worldRect() : Rect{};
}

RectTransform& Canvas::rectTransform() { return *gameObject().GetOrAddComponent<RectTransform>(); }

bool Canvas::IsVisible() const {
  if (!isActiveAndEnabled()) return false;
  // One disabled canvas above hides this one, however far up it is.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

void Canvas::RefreshLayout() {
  if (!isRootCanvas()) return;
  const Display& d = scene().display();
  float w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
  float s = scaleFactor();
  RectTransform& rt = rectTransform();
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // Size times scale covers the display: 1600x1200 at scale 2 gives 800x600 units. As the pivot is
  // central, the position is the middle of the display.
  rt.SetSizeDelta({w / s, h / s});
  transform().SetLocalScale({s, s, s});
  transform().SetPosition({w / 2, h / 2, 0});
  rt.Refresh();
}

}  // namespace engine
