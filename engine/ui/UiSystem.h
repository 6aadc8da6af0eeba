#pragma once

#include "engine/core/Math.h"
#include "engine/render/Overlay2D.h"
#include "engine/scene/SceneSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInputModule.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Draw2D;
class GameObject;
class Scene;

// A graphic found under a screen point.
struct UiRaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas it was drawn with (its draw root)
};

// What the walk knows about a graphic it visits.
struct UiVisit {
  UiDrawState state;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
  Canvas* canvas = nullptr;
};

// The scene's UI: the canvases, their layout against the screen, touches and drawing.
//
// Every frame's drawing is one pass over the visible canvases in order (root canvases
// by sorting order, then creation; inside a canvas, parents before children and
// siblings in sibling order): each visible graphic appends its commands to the
// renderer's 2D list, as an overlay of the scene's RenderWorld. Touches are tested
// against the same order, the last drawn on top. Without a RenderWorld (headless
// tests) the layout and the hit-testing run and nothing is drawn.
class UiSystem final : public SceneSystem, public Overlay2D {
 public:
  // Input priority of the UI: above the play area's own receivers.
  static constexpr int INPUT_PRIORITY = 100;

  explicit UiSystem(Scene& scene);
  ~UiSystem() override;

  // Canvases announce themselves when they wake; returns their creation order.
  long Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // Re-lays the root canvases out if the screen changed since the last call.
  void EnsureLayout();
  // Re-lays every root canvas out now.
  void RefreshLayout();

  // Graphics under a screen point that take touches, the topmost first.
  std::vector<UiRaycastResult> RaycastAll(Vec2 screen);
  // The topmost one (gameObject null when none).
  UiRaycastResult Raycast(Vec2 screen);
  bool IsPointerOverUi(Vec2 screen) { return Raycast(screen).gameObject != nullptr; }

  // Visits every visible graphic in drawing order; `onClip` (may be empty) is told
  // when a clipping rectangle starts (true) and ends (false).
  void Walk(const std::function<void(Graphic&, const UiVisit&)>& onGraphic,
            const std::function<void(bool push, Rect clip)>& onClip = {});

  // Appends every visible canvas to `draw` now.
  void Draw(Draw2D& draw);
  // Overlay order among the renderer's 2D overlays.
  static constexpr int OVERLAY_ORDER = 100;
  void DrawOverlay(Draw2D& draw) override { Draw(draw); }
  bool drawsWithRenderer() const { return overlayRegistered_; }

  UiInputModule& inputModule() { return input_; }
  Scene& scene() const { return scene_; }

  // Joins the renderer as soon as the scene has one (before its render phase).
  void OnPhysics(float deltaTime) override;
  void OnRender() override;

  // The scene's UI system, created on first use.
  static UiSystem& Of(Scene& scene);

 private:
  std::vector<Canvas*> DrawRoots() const;

  Scene& scene_;
  std::vector<Canvas*> canvases_;
  long nextOrder_ = 0;
  int lastWidth_ = -1, lastHeight_ = -1;
  bool overlayRegistered_ = false;
  UiInputModule input_;
};

}  // namespace engine
