#pragma once

#include "engine/scene/Component.h"

#include <string>

// Keeps a one-line label within `maxWidth` UI units: when its text would run wider at
// `baseSize`, the font shrinks (never below `minSize`) until it fits; a shorter text gets
// the base size back. Captions beside an icon use it, so a long translation never runs
// into the icon or out of its button.
class FitText : public engine::Component {
 public:
  float maxWidth = 0;  // 0: no limit
  float baseSize = 40;
  float minSize = 20;

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
  std::string fitted_;
  float fittedWidth_ = -1;
};
