#pragma once

#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <string>

namespace engine {
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

namespace Pelorin::Ads {

// The full-screen overlay shown while an interstitial is about to come: it dims the
// screen, takes every touch, turns a spinner and shows one status text. The facade only
// needs its three promises: Show makes it visible with the text and sets the started
// flag, HideImmediately makes it invisible and clears the flag, IsStarted reads it.
class AdsLoadingOverlay : public MonoSingleton<AdsLoadingOverlay> {
 public:
  static constexpr float SPIN_DEGREES_PER_SECOND = 270;

  void Show(const std::string& text);
  void HideImmediately();
  bool IsStarted() const { return started_; }
  std::string text() const;

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::RectTransform> spinner_;
  engine::Ref<engine::Text> text_;
  bool started_ = false;
  float angle_ = 0;
};

}  // namespace Pelorin::Ads
