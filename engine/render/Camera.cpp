/*
 * Converts points between screen pixels, viewport fractions and world space, and builds the
 * camera's matrices. Screen conversions go through pixelRect and then the viewport functions,
 * which undo each other except at zero depth.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

float Camera::pixelWidth() const {
  return pixelWidth_ > 0 ? static_cast<float>(pixelWidth_) : static_cast<float>(scene().display().width());
}

float Camera::pixelHeight() const {
  return pixelHeight_ > 0 ? static_cast<float>(pixelHeight_) : static_cast<float>(scene().display().height());
}

Rect Camera::pixelRect() const {
  float w = pixelWidth(), h = pixelHeight();
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const { return Mat4::LookRotation(transform().position(), transform().rotation()); }

Mat4 Camera::projectionMatrix() const {
  return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  // Half the view's height at distance 1, scaled by depth below. With 60 degrees it is about
  // 0.577, so at v.z = 10 the top edge (v.y = 1) lies 5.77 units above the axis.
  float halfH = std::tan(fieldOfView * DEG2RAD * 0.5f);
  float halfW = halfH * aspect();
  float x = (v.x * 2 - 1) * halfW * v.z;
  float y = (v.y * 2 - 1) * halfH * v.z;
  const Transform& t = transform();
  Quat r = t.rotation();
  return t.position() + r * Vec3{x, y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  Rect r = pixelRect();
  // An empty viewport divides by 1 instead of 0.
  float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
  return ViewportToWorldPoint({(s.x - r.x) / w, (s.y - r.y) / h, s.z});
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
  Vec3 nearPoint = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
  Vec3 dir = (nearPoint - transform().position()).Normalized();
  return {nearPoint, dir};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().Inverse() * (w - t.position());
  float halfH = std::tan(fieldOfView * DEG2RAD * 0.5f);
  float halfW = halfH * aspect();
  // A point level with the camera would divide by zero, so it gets the viewport's centre with
  // depth 0. Points behind keep a negative z and come out mirrored in x and y, so callers must
  // check z.
  if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, 0};
  return {(local.x / (local.z * halfW) + 1) * 0.5f, (local.y / (local.z * halfH) + 1) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec3 v = WorldToViewportPoint(w);
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Camera* Camera::main() {
  Scene* s = Scene::Current();
  if (!s) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : s->FindObjectsOfType<Camera>()) {
    // Disabled and over-UI cameras are passed over even when tagged; the first remaining one is
    // kept in case no tag matches.
    if (!c->enabled() || c->drawOverUi) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
