/*
 * Keeps a tree of local poses and derives world poses on demand by walking up the parents; no
 * world value is cached. World setters convert their argument into the parent's space and store
 * local values only. Changes end in Touch, which raises the version of the whole subtree, so a
 * reader that compares versions also notices a moved ancestor. SetParent also tells the scene when
 * the move changes whether the object is active.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Recurses into the descendants because their world poses depend on this one, so the cost grows
// with the subtree.
void Transform::Touch() {
  ++version_;
  for (Transform* c : children_) c->Touch();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}

// A rotation that is already of unit length is kept bit for bit (saved and restored
// poses must match exactly); others are normalised.
static Quat Unit(const Quat& q) {
  // The test uses the squared length: a length of 1.001 gives 1.002001, which is off by more than
  // 1e-6 and is normalised.
  return std::fabs(Quat::Dot(q, q) - 1.0f) < 1e-6f ? q : q.Normalized();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = Unit(q);
  Touch();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
  // The local position is expressed in the parent's space, so the parent's matrix maps it, not
  // this transform's own.
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so the local part is the parent's inverse * q.
  localRotation_ = parent_ ? Unit(parent_->rotation().Inverse() * q) : Unit(q);
  Touch();
}

void Transform::SetPositionAndRotation(Vec3 p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return worldToLocalMatrix().MultiplyPoint3x4(p);
}

void Transform::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 eulers, Space space) {
  Quat q = Quat::Euler(eulers);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The range is taken after the removal: with three children, index 3 becomes 2, the last slot.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  Touch();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Leaves the version alone; SetParent calls Touch once after relinking.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  GameObject& go = gameObject();
  // The active state and world pose must be read before relinking, because they are compared with
  // or rebuilt against the new parent below.
  bool wasActive = go.activeInHierarchy();
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = newParent ? newParent->InverseTransformPoint(wp) : wp;
    localRotation_ = newParent ? (newParent->rotation().Inverse() * wr).Normalized() : wr;
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
    // An axis where the parent's scale is zero keeps the world value instead of dividing by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  Touch();
  bool nowActive = go.activeInHierarchy();
  if (wasActive != nowActive) go.scene().PropagateActive(go, nowActive);
}

}  // namespace engine
