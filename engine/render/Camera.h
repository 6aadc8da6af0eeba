#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

// A perspective camera: looks along its object's local +z, with its local +y up
// on the screen. The game's main camera stands above the floor with Euler angles
// (90, 0, 0): it looks straight down, screen right is world +x and screen up is
// world +z. Screen points are in pixels from the bottom-left corner; the screen
// size comes from the scene's display unless a pixel size is set.
//
// A camera draws into its viewport (`rect`, a part of the screen) the objects of the
// layers in its culling mask. The main camera draws the world under the 2D layer; a
// camera marked `drawOverUi` draws after the 2D layer, over what is there: a popup's
// preview of a few models, with a depth buffer of its own and no shadows.
class Camera : public Cloneable<Camera> {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 100;
  Color backgroundColor = Color::Hex(0x2b3a55);
  int depth = 0;  // cameras render in increasing depth
  // The viewport: x, y, width, height as parts (0..1) of the screen, from the bottom-left.
  Rect rect{0, 0, 1, 1};
  // Bit n set: objects of layer n are drawn.
  uint32_t cullingMask = 0xffffffffu;
  // Drawn over the 2D layer (see above); such a camera is never the main camera.
  bool drawOverUi = false;

  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask >> static_cast<unsigned>(layer) & 1u) != 0;
  }

  // Pixel size of the screen this camera renders to; 0 means the display's.
  void SetPixelSize(int width, int height) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }
  float pixelWidth() const;
  float pixelHeight() const;
  // The viewport in screen pixels.
  Rect pixelRect() const;
  float aspect() const;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // Screen points are pixels of the whole screen; viewport points are 0..1 across this
  // camera's viewport.
  // Ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vec2 screen) const;
  // World point at `screen.z` units in front of the camera, under a screen point.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Screen pixels (x, y) and distance in front of the camera (z).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // 0..1 across the screen (x, y) and distance in front of the camera (z).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  // The camera tagged "MainCamera" (else the first camera that draws under the 2D layer)
  // of the current scene.
  static Camera* main();

 private:
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
};

}  // namespace engine
