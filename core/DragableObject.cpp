/*
 * Carries one draggable object through its states by changing its body constraints, collider mode,
 * layer, outline and tweens together. InitStep1 resets a pooled object and leaves it inactive and
 * frozen; InitStep2 must follow to activate it and either fly it in or place it. From then on
 * input reaches it through OnDrag and OnDeselect, and OnDeselect hands a matching pair back to the
 * controller's Match. Killing the tweens on the transform leaves the outline's width tween
 * running, because that one targets the outline.
 */
#include "core/DragableObject.h"

#include <cmath>

#include "core/Constant.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/WallManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "ui/AudioSystem.h"
#include "ui/VibrateManager.h"

using engine::DOTween;
using engine::RigidbodyConstraints;
using engine::Vec3;

namespace {
// The spawner redraws a landing point that is too close to the previous one; the
// field is far wider than that, but a bound keeps a pathological field from looping.
constexpr int kMaxLandingRedraws = 64;

GameLogicController* Logic() { return GameLogicController::I(); }
engine::Color Blue() {
  GameManager* gm = GameManager::I();
  return gm ? gm->Blue : engine::Color::Hex(0x2f8cff);
}
}  // namespace

void DragableObject::OnFirstSpawn() {
  _Outline = GetComponent<engine::Outline>();
  _meshRenderer = GetComponent<engine::MeshRenderer>();
  originScale = Constant::OBJECT_SCALE;
  _willDestroy = false;
}

// The running width tween is killed first, so an unfinished fade-out cannot switch the outline off
// after a newer call has asked for it to show.
void DragableObject::OutlineTo(float width, float duration, bool switchOffAtEnd) {
  _Tweener.Kill();
  engine::Outline* o = _Outline;
  if (!o) return;
  _Tweener = DOTween::To<float>([o] { return o->OutlineWidth(); },
                                [o](const float& v) {
                                  o->SetOutlineWidth(v);
                                  o->MarkForRefresh();
                                },
                                width, duration)
                 .SetTarget(static_cast<const engine::Object&>(*o));
  if (switchOffAtEnd) _Tweener.OnComplete([o] { o->SetEnabled(false); });
}

// Undoes what an earlier use from the pool left behind: destroy flag, layer, trigger mode, gravity
// and kinematic state. The body is left fully frozen; the end of the fly-in or UpdateConstraints
// releases it. Pairs are later counted and hinted by the index set here.
void DragableObject::InitStep1(int i) {
  canUseForHint = true;
  _willDestroy = false;
  index = i;
  transform().SetLocalScale(originScale);
  rig = gameObject().GetOrAddComponent<engine::Rigidbody>();
  boxCollider = GetComponent<engine::MeshCollider>();
  if (!boxCollider) boxCollider = gameObject().AddComponent<engine::MeshCollider>();
  rig->SetConstraints(RigidbodyConstraints::FreezeAll);
  gameObject().SetLayer(GameLogicController::kDragableLayer);
  gameObject().SetTag("Dragable");
  rig->SetVelocity({});
  rig->SetDrag(1);
  rig->SetAngularDrag(10);
  rig->SetUseGravity(true);
  boxCollider->SetEnabled(true);
  boxCollider->SetIsTrigger(false);
  EnableRig();
  gameObject().SetActive(false);
}

// A non-null pileHead selects the fly-in; its own position is not read. With null the object stays
// at pos, turned to 180 degrees if it belongs to the tutorial.
void DragableObject::InitStep2(Vec3 pos, engine::Transform* pileHead, bool tutorial, int idx, bool vibrate) {
  isTutorial = tutorial;
  if (!_Outline) _Outline = gameObject().GetOrAddComponent<engine::Outline>();
  if (isTutorial) {
    _Outline->SetOutlineWidth(OUTLINE_WIDTH);
    _Outline->SetOutlineColor(Blue());
    _Outline->SetEnabled(true);
  } else {
    _Outline->SetOutlineWidth(0);
    engine::Outline* o = _Outline;
    DOTween::DelayedCall(0.1f, [o] { o->SetEnabled(false); }).SetTarget(static_cast<const engine::Object&>(*o));
  }
  gameObject().SetActive(true);
  if (idx % 2 == 0 && vibrate)
    if (VibrateManager* v = VibrateManager::I()) v->Haptic(HapticTypes::LightImpact);
  engine::Transform& t = transform();
  t.SetPosition(pos);
  if (pileHead) {
    WallManager* walls = WallManager::I();
    Vec3 p = walls->RandomPosInBounce(idx);
    // The index adds height to the drawn y, 0.156 for index 10 and about 1 for index 64, which
    // spreads a batch over thin layers.
    float y = p.y + static_cast<float>(idx) * 0.0156f;
    Vec3& last = GameManager::lastRandomPos;
    // Distance counts x and z only. With the last landing at (0, 0), a draw of (1, 1) is 1.41 away
    // and is redrawn, while (2, 1) at 2.24 is kept. After 64 redraws the latest draw is used as it
    // is.
    for (int redraws = 0; redraws < kMaxLandingRedraws && std::hypot(p.x - last.x, p.z - last.z) < 2; ++redraws) {
      engine::Log::Info("Too close");
      p = walls->RandomPosInBounce(idx);
      y = p.y + static_cast<float>(idx) * 0.0156f;
    }
    last = {p.x, y, p.z};
    Vec3 q = walls->RandomPosInBounce(idx);
    Vec3 s{q.x, y, p.z - 20};
    t.SetPosition(s);
    // The start lies 20 behind the landing point in z, with its own random x. The middle point has
    // covered 60% of the way in z but 10% in x, so the path swings sideways late: from (4, -17) to
    // (-1, 3) it passes (3.5, -5).
    std::vector<Vec3> path = {s, {s.x + (p.x - s.x) * 0.1f, y, s.z + (p.z - s.z) * 0.6f}, {p.x, y, p.z}};
    engine::Rigidbody* body = rig;
    engine::DOPath(t, path, 0.6f, engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([body] {
          // The body stays frozen until the path ends, since gravity would otherwise pull against
          // the tween.
          body->SetConstraints(RigidbodyConstraints::None);
          body->SetVelocity({0, -3, 0});
        });
    float turn = static_cast<float>(engine::Random::Range(-180, 180));
    engine::DORotate(t, {0, turn, 0}, 1, engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(engine::Ease::OutQuart);
    t.SetLocalScale(originScale);
  } else if (isTutorial) {
    t.SetEulerAngles({0, 180, 0});
  }
}

// Old transform tweens are killed before the new ones start, which also ends an unfinished fly-in.
// The rotation target levels x and z but keeps the current heading.
void DragableObject::OnDrag() {
  engine::Log::Info("OnDrag");
  if (_Outline) {
    _Outline->SetEnabled(true);
    _Outline->SetOutlineColor(Blue());
  }
  OutlineTo(OUTLINE_WIDTH, INTERACT_ANIMATION_DURATION, false);
  AudioSystem::playEffect("touch 1", 0.8f);
  isFlying = false;
  rig->SetConstraints(RigidbodyConstraints::FreezeRotation);
  engine::Transform& t = transform();
  engine::DOKill(t);
  engine::DORotate(t, {0, t.eulerAngles().y, 0}, INTERACT_ANIMATION_DURATION);
  engine::DOScale(t, originScale * 1.2f, INTERACT_ANIMATION_DURATION);
}

// Released while a different object of the same name is held, it starts a match. Released while it
// is itself the held one, it stays held, waiting for a partner. Otherwise it shrinks back, is
// freed, and the controller's held object is cleared, so a caller switching objects must set the
// new one after this call.
void DragableObject::OnDeselect(bool isMouseUp) {
  GameLogicController* logic = Logic();
  DragableObject* held = logic ? logic->CurrentDragableObject() : nullptr;
  if (isMouseUp && held && held != this && held->name() == name()) {
    int level = GameManager::I()->CurrentLevel();
    if (level > 0 && FirebaseRemoteConfigMgr::enableCollection) ++GameManager::I()->numPlayingEffect;
    if (level > 0) engine::Log::Info("Add Num Effect");
    AudioSystem::playEffect("touch 1", 0.8f);
    logic->Match(this);
    return;
  }
  if (isMouseUp && held == this) return;
  engine::Log::Info(std::string("Deselect: ") + (isMouseUp ? "True" : "False"));
  OutlineTo(0, INTERACT_ANIMATION_DURATION, true);
  engine::DOScale(transform(), originScale, isTutorial ? 0.2f : 0.1f);
  rig->SetConstraints(RigidbodyConstraints::None);
  if (logic) logic->SetCurrentDragableObject(nullptr);
}

void DragableObject::EndDrag(bool isObjectSlot1) {
  engine::Transform& t = transform();
  engine::DOKill(t);
  OutlineTo(0, INTERACT_ANIMATION_DURATION, true);
  if (!isObjectSlot1) {
    isFlying = true;
    // Restarts the three seconds. Without the kill, drops at 0 and 2 seconds would clear the flag
    // at 3, one second into the second flight.
    flyingTimer_.Kill();
    flyingTimer_ = DOTween::DelayedCall(3, [this] { isFlying = false; })
                       .SetTarget(static_cast<const engine::Object&>(*this));
  }
  gameObject().SetLayer(GameLogicController::kDragableLayer);
  rig->SetUseGravity(true);
  rig->SetConstraints(RigidbodyConstraints::None);
  engine::DOKill(t);
  engine::DOScale(t, originScale, INTERACT_ANIMATION_DURATION);
}

// Clearing canUseForHint stops GetHintObject from offering this object as a partner. As a trigger
// it passes through others without pushing them.
void DragableObject::PrepareDropToTarget() {
  if (_Outline) {
    _Outline->SetEnabled(true);
    _Outline->SetOutlineColor(Blue());
  }
  OutlineTo(OUTLINE_WIDTH, 0.2f, false);
  canUseForHint = false;
  rig->SetConstraints(RigidbodyConstraints::FreezeRotation);
  boxCollider->SetIsTrigger(true);
  rig->SetUseGravity(false);
  rig->SetVelocity({});
}

// The destroy flag keeps the object out of hints until InitStep1 clears it. Callers must start
// their own moves after this call, because it kills the tweens on the transform.
void DragableObject::OnDropToTarget() {
  _willDestroy = true;
  gameObject().SetLayer(GameLogicController::kMatchingLayer);
  rig->SetConstraints(RigidbodyConstraints::FreezeRotation);
  boxCollider->SetIsTrigger(true);
  rig->SetUseGravity(false);
  rig->SetVelocity({});
  engine::Transform& t = transform();
  engine::DOKill(t);
  engine::DOScale(t, originScale, 0.2f);
  engine::DORotate(t, {0, 180, 0}, 0.2f);
}

// An outline that is already on is left alone, so its width tween is not restarted.
void DragableObject::ShowOutline() {
  if (!_Outline || _Outline->enabled()) return;
  _Outline->SetEnabled(enabled());
  _Outline->SetOutlineColor(Blue());
  OutlineTo(OUTLINE_WIDTH, INTERACT_ANIMATION_DURATION, false);
}

void DragableObject::DisableOutline() {
  _Tweener.Kill();
  if (_Outline && _Outline->enabled()) _Outline->SetEnabled(false);
}

void DragableObject::EnableRig() {
  rig->SetIsKinematic(false);
  rig->SetDetectCollisions(true);
}

// Kinematic and without collision detection, the body ignores forces and blocks nothing until
// EnableRig reverses both.
void DragableObject::DisableRig() {
  rig->SetIsKinematic(true);
  rig->SetDetectCollisions(false);
}

void DragableObject::UpdateConstraints() { rig->SetConstraints(RigidbodyConstraints::None); }

// Turns 2 degrees per call whatever the frame time: 60 calls a second give 120 degrees. It waits
// while a tween runs on the transform, so it does not fight OnDrag's levelling.
void DragableObject::_Update() {
  engine::Transform& t = transform();
  if (DOTween::IsTweening(&t)) return;
  Vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({e.x, e.y + 2, e.z});
}

// An inactive object does not count as out. Height has only a lower bound, so an object lifted
// high is still inside.
bool DragableObject::IsOut() const {
  if (!gameObject().activeInHierarchy()) return false;
  WallManager* walls = WallManager::I();
  Vec3 p = transform().position();
  return p.x > walls->RightLimit() || p.x < walls->LeftLimit() || p.z > walls->TopLimit() ||
         p.z < walls->BotLimit() || p.y < -10;
}

void DragableObject::Relocate() {
  rig->SetVelocity({});
  transform().SetPosition(WallManager::I()->GetRandomPosInBound(100));
}

void DragableObject::ForceDrop() { rig->SetVelocity({0, -3, 0}); }

// The target is in the parent's space, within 0.2 of its origin: a drawn (0.5, -0.5) becomes (0.1,
// -0.1). Random durations let objects started together arrive apart.
void DragableObject::OnUseForMagnet() {
  rig->SetConstraints(RigidbodyConstraints::FreezeRotation);
  boxCollider->SetIsTrigger(true);
  rig->SetUseGravity(false);
  rig->SetVelocity({});
  engine::Vec2 c = engine::Random::insideUnitCircle();
  float duration = engine::Random::Range(0.3f, 0.7f);
  engine::DOLocalMove(transform(), {c.x / 5, c.y / 5, 0}, duration).SetEase(engine::Ease::InSine);
}

// Acts only during the flight EndDrag marks; a resting or held object keeps its speed at a wall.
void DragableObject::HitWall() {
  if (!isFlying) return;
  isFlying = false;
  rig->SetVelocity({});
}

void DragableObject::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Wall")) HitWall();
}

// A trigger collider gets no collision callback, so walls are tested here as well.
void DragableObject::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("Wall")) HitWall();
}
