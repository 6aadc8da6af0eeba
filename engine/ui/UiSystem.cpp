/*
 * Draws a scene's canvases and finds what lies under a screen point, both through Walk, so hits
 * follow the same order, transforms and clips as the picture. Walk refreshes a stale layout, sorts
 * the draw roots and sends a Walker down each tree, carrying matrix, opacity, raycast blocking and
 * clip in a UiVisit. Draw paints in that order, later over earlier, while RaycastAll reverses it
 * to put the topmost first. Canvases are held as raw pointers, so each must be unregistered before
 * it dies.
 */
#include "engine/ui/UiSystem.h"

#include "engine/render/Draw2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

Affine2D LocalMatrix(const Transform& t) {
  return Affine2D::FromMat4(Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale()));
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that don't meet give a zero size, not a negative one: 0 to 10 and 20 to 30 give
  // width 0 at 20.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box around the four transformed corners, so a turned mask clips to its bounds: a 10
// by 10 square at 45 degrees gives about 14.1 each way.
Rect ScreenBounds(const Affine2D& m, Rect r) {
  Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
               m.Apply({r.xMax(), r.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// One walk over a draw root.
struct Walker {
  const std::function<void(Graphic&, const UiVisit&)>& onGraphic;
  const std::function<void(bool, Rect)>& onClip;
  Canvas* root;

  // `ctx` is passed by value, so what an object adds to it reaches its children but not its
  // siblings.
  void Visit(GameObject& go, const Affine2D& parentM, UiVisit ctx) {
    if (!go.activeSelf()) return;
    // A disabled nested canvas hides its whole subtree. One that overrides sorting is a draw root
    // of its own, and entering it here could visit it twice.
    if (auto* c = go.GetComponent<Canvas>();
        c && c != root && (!c->enabled() || c->overrideSorting))
      return;
    ctx.state.toScreen = parentM * LocalMatrix(go.transform());
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner group ignores its
      // parents.
      ctx.state.alpha = g->ignoreParentGroups ? g->alpha : ctx.state.alpha * g->alpha;
      ctx.blocksRaycasts =
          g->ignoreParentGroups ? g->blocksRaycasts : ctx.blocksRaycasts && g->blocksRaycasts;
    }
    // An object's own graphics come before its children, which puts the children on top in drawing
    // and first in raycasts.
    for (auto& comp : go.components())
      if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->isActiveAndEnabled())
        onGraphic(*g, ctx);
    // A mask clips what is under it (its own picture lies inside it anyway).
    bool pushed = false;
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      auto* rt = go.GetComponent<RectTransform>();
      Rect r = ScreenBounds(ctx.state.toScreen, rt ? rt->rect() : Rect{});
      ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
      ctx.clipped = true;
      pushed = true;
      if (onClip) onClip(true, ctx.clip);
    }
    const Affine2D m = ctx.state.toScreen;
    // Index loop: a visitor must not, but could, change the children.
    for (size_t i = 0; i < go.transform().children().size(); ++i)
      Visit(go.transform().children()[i]->gameObject(), m, ctx);
    // Pops match pushes one to one, so clips nest the way the tree does.
    if (pushed && onClip) onClip(false, ctx.clip);
  }
};

// The state a draw root starts with: what the objects above it contribute.
UiVisit StartState(Canvas& root, Affine2D& parentMatrix) {
  // A nested canvas that sorts by itself is skipped in its ancestors' walk, so their matrix,
  // opacity, raycast blocking and masks are gathered here instead.
  UiVisit ctx;
  ctx.canvas = &root;
  ctx.state.scaleFactor = root.scaleFactor();
  Transform* parent = root.transform().parent();
  parentMatrix = parent ? Affine2D::FromMat4(parent->localToWorldMatrix()) : Affine2D{};
  if (!parent) return ctx;
  ctx.state.alpha = CanvasGroup::AlphaFor(parent->gameObject());
  ctx.blocksRaycasts = CanvasGroup::BlocksRaycastsFor(parent->gameObject());
  for (Transform* t = parent; t; t = t->parent()) {
    auto* mask = t->gameObject().GetComponent<RectMask2D>();
    auto* rt = t->gameObject().GetComponent<RectTransform>();
    if (!mask || !mask->enabled() || !rt) continue;
    Rect r = rt->worldRect();
    ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
    ctx.clipped = true;
  }
  return ctx;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene), input_(*this) {
  scene_.input().AddReceiver(&input_, INPUT_PRIORITY);
  // Tries to add the overlay at once; if there is no RenderWorld yet, later OnPhysics calls try
  // again until the flag is set.
  OnPhysics(0);
}

// Systems die only with their scene, after its last frame: the renderer never asks a
// dead overlay to draw, so the overlay is not taken back.
UiSystem::~UiSystem() { scene_.input().RemoveReceiver(&input_); }

void UiSystem::OnPhysics(float) {
  if (overlayRegistered_) return;
  if (auto* rw = scene_.FindSystem<RenderWorld>()) {
    rw->AddOverlay(this, OVERLAY_ORDER);
    overlayRegistered_ = true;
  }
}

UiSystem& UiSystem::Of(Scene& scene) { return scene.GetSystem<UiSystem>(); }

long UiSystem::Register(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
  // The number grows with each call, even for a canvas already in the list.
  return nextOrder_++;
}

void UiSystem::Unregister(Canvas* canvas) { std::erase(canvases_, canvas); }

void UiSystem::EnsureLayout() {
  const Display& d = scene_.display();
  if (d.width() == lastWidth_ && d.height() == lastHeight_) return;
  RefreshLayout();
}

void UiSystem::RefreshLayout() {
  lastWidth_ = scene_.display().width();
  lastHeight_ = scene_.display().height();
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) c->RefreshLayout();
}

std::vector<Canvas*> UiSystem::DrawRoots() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    if (!c->IsVisible()) continue;
    if (c->isRootCanvas() || c->overrideSorting) roots.push_back(c);
  }
  // Equal sorting orders fall back to order(), and the stable sort leaves full ties in list order.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->order() < b->order();
  });
  return roots;
}

void UiSystem::Walk(const std::function<void(Graphic&, const UiVisit&)>& onGraphic,
                    const std::function<void(bool, Rect)>& onClip) {
  EnsureLayout();
  for (Canvas* root : DrawRoots()) {
    Affine2D parentMatrix;
    UiVisit start = StartState(*root, parentMatrix);
    // A clip inherited from above the root wraps its whole walk, and is popped once the walk is
    // done.
    bool clipStart = start.clipped && onClip;
    if (clipStart) onClip(true, start.clip);
    Walker w{onGraphic, onClip, root};
    w.Visit(root->gameObject(), parentMatrix, start);
    if (clipStart) onClip(false, start.clip);
  }
}

std::vector<UiRaycastResult> UiSystem::RaycastAll(Vec2 screen) {
  std::vector<UiRaycastResult> hits;
  Walk([&](Graphic& g, const UiVisit& v) {
    if (!g.raycastTarget || !v.blocksRaycasts) return;
    // The clip is tested from the visit itself, as this walk passes no clip callback.
    if (v.clipped && !v.clip.Contains(screen)) return;
    if (!g.Raycast(screen, v.state)) return;
    hits.push_back({&g.gameObject(), &g, v.canvas});
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

UiRaycastResult UiSystem::Raycast(Vec2 screen) {
  auto hits = RaycastAll(screen);
  return hits.empty() ? UiRaycastResult{} : hits.front();
}

void UiSystem::Draw(Draw2D& draw) {
  Walk([&](Graphic& g, const UiVisit& v) { g.Draw(draw, v.state); },
       [&](bool push, Rect clip) {
         if (push)
           draw.PushClip(clip);
         else
           draw.PopClip();
       });
}

// Costs only a size comparison while the display keeps its size.
void UiSystem::OnRender() { EnsureLayout(); }

}  // namespace engine
