#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Random.h"
#include "engine/tween/Ease.h"
#include "ui/eDirection.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class Graphic;
class RectTransform;
class Tween;
}  // namespace engine

// The small UI operations every screen uses: sliding a panel in from a side of its
// parent and out again by moving its two anchors (a shift of 1 is one whole parent size,
// off the visible area), springing it back to its resting anchors, showing and hiding by
// scale or fade, and setting the alpha or colour of an element without touching the rest.
// Every animation is a tween on real time. The class keeps no per-panel state: callers
// keep each panel's resting anchors.
class ExtensionMethods {
 public:
  // A custom easing curve (0..1 -> eased progress); empty uses the ease.
  using Curve = std::function<float(float)>;

  // Distance of Show, Hide and HideNoAnim, in anchor units: one full parent size.
  static inline float offset = 1;

  // The anchor shift of a side at distance s; (0, 0) for a value that is no side.
  static engine::Vec2 Displacement(eDirection direction, float s);

  // Slides in from `direction`: stops the panel's tweens, activates it at scale 1, puts it
  // beyond that side at once, then after `delay` tweens both anchors to their resting
  // place over `duration`; `callback` runs when the anchorMax tween completes.
  //
  // Show, Hide and HideNoAnim stop a transition still running on the panel; its callback
  // then runs at once, before the new transition starts, so whoever waits for the panel
  // is never left waiting.
  static void Show(engine::RectTransform* rect, eDirection direction, engine::Vec2 posMin,
                   engine::Vec2 posMax, std::function<void()> callback = nullptr,
                   const Curve& curve = nullptr, engine::Ease ease = engine::Ease::OutCirc,
                   float duration = 0.4f, float delay = 0);
  // Slides out toward `direction` from the resting anchors; `callback` runs when the
  // anchorMin tween completes. The panel stays active.
  static void Hide(engine::RectTransform* rect, eDirection direction, engine::Vec2 posMin,
                   engine::Vec2 posMax, std::function<void()> callback = nullptr,
                   engine::Ease ease = engine::Ease::InCirc, const Curve& curve = nullptr,
                   float delay = 0, float duration = 0.4f);
  // Stops the panel's tweens and puts it beyond `direction` at once.
  static void HideNoAnim(engine::RectTransform* rect, eDirection direction, engine::Vec2 posMin,
                         engine::Vec2 posMax);
  // Tweens the anchors back to their resting place; running tweens are not stopped.
  static void GoBack(engine::RectTransform* rect, engine::Vec2 posMin, engine::Vec2 posMax,
                     float duration, engine::Ease ease);
  // Tweens the anchors to the resting place shifted by `off` toward `direction`.
  static void MoveAlitte(engine::RectTransform* rect, eDirection direction, engine::Vec2 posMin,
                         engine::Vec2 posMax, float duration, engine::Ease ease, float off,
                         const Curve& curve = nullptr);

  // Alpha or colour only (images and texts).
  static void SetAlpha(engine::Graphic* element, float alpha);
  static void SetColorWithOutAlpha(engine::Graphic* element, engine::Color color);
  static void UpdateAnchorPosY(engine::RectTransform* rect, float y);
  static void SetRectTransformLocalPositionX(engine::RectTransform* rt, float xLocalPosition);
  static void SetRectTransformLocalPositionY(engine::RectTransform* rt, float yLocalPosition);

  static constexpr float SCALE_DURATION = 0.13333334f;  // 2/15 s
  static constexpr float FADE_DURATION = 0.4f;
  static void ShowByScale(engine::RectTransform* rect, float delay = 0);
  static void HideByScale(engine::RectTransform* rect, float delay = 0);
  static void ShowByFade(engine::Graphic* element, float delay = 0);
  static void HideByFade(engine::Graphic* element, float delay = 0);

  // In-place Fisher-Yates shuffle with the scene's seeded generator.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (size_t n = list.size(); n > 1; --n) {
      size_t k = static_cast<size_t>(Rng().Range(0, static_cast<int>(n)));
      std::swap(list[k], list[n - 1]);
    }
  }

  static float UnitsPerPixel(const engine::Camera& cam);
  static float PixelsPerUnit(const engine::Camera& cam);
  // Keeps the text for the debug tools to show (the engine has no system clipboard).
  static void CopyToClipboard(const std::string& s);
  static const std::string& ClipboardText() { return clipboard_; }
  // `s` without its first 7 characters ("Level00012" -> "012"); empty when shorter.
  static std::string GetNameOfLevel(const std::string& s);

  // 0/1 masks of the framework's piece puzzles.
  static bool CheckComplete(const std::vector<int>& data);
  static bool CanAdd(const std::vector<int>& data, const std::vector<int>& data01);
  static std::vector<int> Add(const std::vector<int>& data, const std::vector<int>& data01);
  static std::vector<int> V2ToPieceData(int x, int y);

 private:
  static engine::RandomGenerator& Rng();
  // Stops the panel's tweens and runs the callbacks of the transitions that stopped.
  static void Interrupt(engine::RectTransform* rect);
  static void KeepCallback(engine::Tween& last, std::function<void()> callback);
  static inline std::string clipboard_;
  static inline std::vector<std::function<void()>>* interrupted_ = nullptr;
};
