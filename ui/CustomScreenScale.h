#pragma once

#include "ui/ScreenScale.h"

// ScreenScale for a layout of its own: it shrinks the layout and leaves the camera.
class CustomScreenScale : public ScreenScale {
 public:
  void Awake() override { InitScale(); }

 protected:
  void PlaceCamera() override {}
};
