#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A perspective camera: looks along its object's local +z, with its local +y up
// on the screen. The game's main camera stands above the floor with Euler angles
// (90, 0, 0): it looks straight down, screen right is world +x and screen up is
// world +z. Screen points are in pixels from the bottom-left corner; the screen
// size comes from the scene's display unless a pixel size is set.
class Camera : public Cloneable<Camera> {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 100;
  Color backgroundColor = Color::Hex(0x2b3a55);
  int depth = 0;  // cameras render in increasing depth

  // Pixel size of the screen this camera renders to; 0 means the display's.
  void SetPixelSize(int width, int height) {
    pixelWidth_ = width;
    pixelHeight_ = height;
  }
  float pixelWidth() const;
  float pixelHeight() const;
  float aspect() const { return pixelWidth() / pixelHeight(); }

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // Ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vec2 screen) const;
  // World point at `screen.z` units in front of the camera, under a screen point.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Screen pixels (x, y) and distance in front of the camera (z).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // 0..1 across the screen (x, y) and distance in front of the camera (z).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  // The camera tagged "MainCamera" (else the first camera) of the current scene.
  static Camera* main();

 private:
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
};

}  // namespace engine
