#pragma once

#include "foundation/MonoSingleton.h"

// Fits the 9:16 layout to narrower screens when it is created: the layout under this
// object shrinks by the screen's aspect over 9:16 (never grows), and the main camera is
// lowered to the same share of its 0.55 height so that the play field shrinks alike.
// Acts once and keeps only the last factor.
class ScreenScale : public MonoSingleton<ScreenScale> {
 public:
  static constexpr float PORTRAIT_ASPECT = 0.5625f;  // 9 / 16
  static constexpr float CAMERA_HEIGHT = 0.55f;

  // The layout scale last computed (1 on 9:16 and wider screens).
  static inline float _ratioScale = 1;

  void InitScale();
  void Awake() override;

  // Not used by the game: a tablet has a shorter side of 800 pixels or more and a
  // diagonal of at least 6.5 inches.
  static bool IsTablet();
};
