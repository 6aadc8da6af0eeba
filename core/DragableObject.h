#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody;
class MeshCollider;
class Outline;
class MeshRenderer;
class Transform;
}  // namespace engine

// The component of every collectible object on the field. It owns the object's
// body, collider and outline and plays its visual states: flying in, resting
// under physics, held (bigger, upright, outlined, turning), dropped back, hinted,
// taken by the magnet and flying into a match. It knows when it has left the
// field and how to put itself back. Added the first time the pool hands an
// object out; every spawn re-initialises it (InitStep1, then InitStep2).
class DragableObject : public engine::Cloneable<DragableObject> {
 public:
  static constexpr float OUTLINE_WIDTH = 6;
  static constexpr float INTERACT_ANIMATION_DURATION = 0.1f;

  void OnFirstSpawn();
  void InitStep1(int i);
  void InitStep2(engine::Vec3 pos, engine::Transform* pileHead, bool isTutorial, int idx, bool vibrate);
  void OnSelect() {}
  void OnDrag();
  void OnDeselect(bool isMouseUp);
  void EndDrag(bool isObjectSlot1);
  void PrepareDropToTarget();
  void OnDropToTarget();
  void ShowOutline();
  void DisableOutline();
  void EnableRig();
  void DisableRig();
  void UpdateConstraints();
  void SetPhysicMaterial(const void*) {}
  void _Update();
  bool IsOut() const;
  void Relocate();
  void ForceDrop();
  void OnUseForMagnet();

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Rigidbody* Rig() const { return rig; }
  engine::MeshCollider* BoxCollider() const { return boxCollider; }
  engine::Outline* GetOutline() const { return _Outline; }
  engine::MeshRenderer* MeshRenderer() const { return _meshRenderer; }
  int Index() const { return index; }
  bool IsFlying() const { return isFlying; }
  bool WillDestroy() const { return _willDestroy; }
  engine::Vec3 OriginScale() const { return originScale; }
  bool canUseForHint = true;

 private:
  void OutlineTo(float width, float duration, bool switchOffAtEnd);
  void HitWall();

  engine::Rigidbody* rig = nullptr;
  engine::MeshCollider* boxCollider = nullptr;
  engine::Outline* _Outline = nullptr;
  engine::MeshRenderer* _meshRenderer = nullptr;
  int index = 0;
  bool isFlying = false;
  engine::Vec3 originScale{33, 11.55f, 33};
  engine::Tween _Tweener;
  bool isTutorial = false;
  bool _willDestroy = false;
  engine::Tween flyingTimer_;
};
