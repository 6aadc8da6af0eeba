/*
 * Turns the screen's aspect into a uniform layout scale and places the camera by it. InitScale
 * must run before PlaceCamera, which reads the `_ratioScale` it stores. LateUpdate repeats the
 * pair when the pixel size differs from the one last fitted.
 */
#include "ui/ScreenScale.h"

#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TextFormat.h"

#include <algorithm>
#include <cmath>

void ScreenScale::InitScale() {
  float w = static_cast<float>(engine::Screen::width()),
        h = static_cast<float>(engine::Screen::height());
  // A 1080 x 2400 screen has an aspect of 0.45, so x = 0.45 / 0.5625 = 0.8. A 3:4 screen gives
  // 1.33, which is cut to 1 below. A height of zero counts as full scale instead of dividing by
  // it.
  float x = h > 0 ? (w / h) / PORTRAIT_ASPECT : 1;
  if (x < 1) {
    transform().SetLocalScale({x, x, x});
  } else {
    transform().SetLocalScale({1, 1, 1});
    x = 1;
  }
  _ratioScale = x;
  fittedWidth_ = engine::Screen::width();
  fittedHeight_ = engine::Screen::height();
  engine::Log::Info("ScreenScale - _ratioScale: " + engine::TextFormat::Format("{0}", x));
}

void ScreenScale::Awake() {
  InitScale();
  PlaceCamera();
}

void ScreenScale::PlaceCamera() {
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vec3 p = cam->transform().position();
    // Only the height changes: a scale of 0.8 puts the camera at 0.44.
    cam->transform().SetPosition({p.x, _ratioScale * CAMERA_HEIGHT, p.z});
  }
}

bool ScreenScale::ScreenChanged() const {
  return engine::Screen::width() != fittedWidth_ || engine::Screen::height() != fittedHeight_;
}

void ScreenScale::LateUpdate() {
  if (!ScreenChanged()) return;
  InitScale();
  PlaceCamera();
}

bool ScreenScale::IsTablet() {
  float w = static_cast<float>(engine::Screen::width()),
        h = static_cast<float>(engine::Screen::height());
  if (std::min(w, h) < 800) return false;
  float dpi = engine::Screen::dpi();
  if (dpi <= 0) return false;
  // For example, 1600 x 2560 pixels at 320 dpi is a diagonal of about 9.4 inches.
  return std::sqrt(w * w + h * h) / dpi >= 6.5f;
}
