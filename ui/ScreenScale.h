#pragma once

#include "foundation/MonoSingleton.h"

// Fits the 9:16 layout to narrower screens when it is created: the layout under this
// object shrinks by the screen's aspect over 9:16 (never grows), and the main camera is
// lowered to the same share of its 0.55 height so that the play field shrinks alike.
// Acts once, and again only when the screen changes size (a window being resized).
class ScreenScale : public MonoSingleton<ScreenScale> {
 public:
  static constexpr float PORTRAIT_ASPECT = 0.5625f;  // 9 / 16
  static constexpr float CAMERA_HEIGHT = 0.55f;

  // The layout scale last computed (1 on 9:16 and wider screens).
  static inline float _ratioScale = 1;

  void InitScale();
  void Awake() override;
  void LateUpdate() override;

  // Not used by the game: a tablet has a shorter side of 800 pixels or more and a
  // diagonal of at least 6.5 inches.
  static bool IsTablet();

 protected:
  // Fits again if the screen is no longer the size of the last fit.
  bool ScreenChanged() const;
  // The camera follows the layout (CustomScreenScale leaves it).
  virtual void PlaceCamera();

 private:
  int fittedWidth_ = 0, fittedHeight_ = 0;
};
