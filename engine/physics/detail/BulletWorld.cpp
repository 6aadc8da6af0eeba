/*
 * Keeps one Bullet body for each object with a registered Rigidbody or collider, and carries state
 * both ways between the engine and Bullet. Structural changes are queued in pending_; Prepare
 * applies them, then pushes moved transforms, and runs before steps and queries. Step then
 * simulates, writes dynamic poses back and delivers contacts last, once Bullet has finished.
 * bodies_ owns each Body, while byObject_ and pending_ hold raw pointers that must go when it
 * does. Step sets aabbsStale_, and the first query after it refreshes the boxes.
 */
#include "engine/physics/detail/BulletWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/detail/Convert.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Out-of-range layers count as layer 0, which keeps the shifts and the index into collidesWith_
// within bounds.
int ClampLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::MAX_LAYERS ? layer : 0; }

// Pairs need the layer matrix to agree (groups and masks) and at least one body that can
// move: two static colliders never meet.
struct LayerFilter final : btOverlapFilterCallback {
  // Both sides must accept each other. A body on layer 3 has group 8, so the other's mask needs
  // that bit, and the reverse; a body with group 0 therefore pairs with nothing.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && (a->rigidbody || b->rigidbody);
  }
};

Vec3 Masked(Vec3 v, RigidbodyConstraints c, RigidbodyConstraints fx, RigidbodyConstraints fy,
            RigidbodyConstraints fz) {
  return {HasFlag(c, fx) ? 0.0f : v.x, HasFlag(c, fy) ? 0.0f : v.y, HasFlag(c, fz) ? 0.0f : v.z};
}

}  // namespace

// Bullet multiplies velocity by (1 - damping)^dt in a step, while drag here means a factor of 1 /
// (1 + drag * dt), so this solves for the damping that gives the same factor. For drag 6 and dt
// 1/60, keep is 1.1^-60, about 0.0033, and the damping about 0.9967; one step then scales velocity
// by 1 / 1.1, about 0.909.
float BulletWorld::DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  double keep = std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
  // The largest float below 1: (1 - damping) must stay above zero once stored in a float.
  constexpr double MAX_DAMPING = 1.0 - 1.0 / 16777216.0;
  return static_cast<float>(std::min(1.0 - keep, MAX_DAMPING));
}

BulletWorld::BulletWorld() {
  // Each row is the mask of one layer; all bits set means that every layer meets every other at
  // the start.
  collidesWith_.fill(0xffffffffu);
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = contactCache_.MakeDispatcher(*config_);
  pairCache_ = contactCache_.MakePairCache();
  broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
  filter_ = std::make_unique<LayerFilter>();
  // Replaces Bullet's own group and mask test, so LayerFilter has to make that check itself.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Sleeping bodies keep their boxes; moved static and kinematic ones are refreshed by hand.
  world_->setForceUpdateAllAabbs(false);
  world_->getSolverInfo().m_numIterations = solverIterations_;
  // A global of Bullet, shared by all worlds in the process and not a setting of this one.
  gDeactivationTime = DEACTIVATION_TIME;
}

BulletWorld::~BulletWorld() {
  // Bodies leave the Bullet world before they are freed, and the world goes before the solver,
  // broadphase and dispatcher it points to. The explicit reset keeps that order whatever the order
  // of the members.
  for (auto& b : bodies_)
    if (b->inWorld) world_->removeRigidBody(b->bt.get());
  bodies_.clear();
  world_.reset();
}

// ------------------------------------------------------------------ bodies

Body* BulletWorld::FindBody(const GameObject& object) const {
  auto it = byObject_.find(&object);
  return it == byObject_.end() ? nullptr : it->second;
}

Body& BulletWorld::GetOrCreateBody(GameObject& object) {
  if (Body* b = FindBody(object)) return *b;
  auto body = std::make_unique<Body>();
  body->world = this;
  body->object = &object;
  body->serial = nextSerial_++;
  body->layer = ClampLayer(object.layer());
  // Mass 0 and the empty shape are placeholders, since Bullet needs some shape; ApplyPending gives
  // the body its real shape and setup before adding it to the world.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape_);
  body->bt = std::make_unique<btRigidBody>(info);
  // This is how BodyOf gets from a Bullet object back to its Body. The Body sits on the heap, so
  // the address holds when bodies_ grows.
  body->bt->setUserPointer(body.get());
  Body& ref = *body;
  bodies_.push_back(std::move(body));
  byObject_[&object] = &ref;
  return ref;
}

void BulletWorld::DestroyBodyIfUnused(Body& body) {
  // The Body is shared by the object's Rigidbody and colliders, and lives until the last of them
  // has detached.
  if (body.rigidbody || !body.colliders.empty()) return;
  if (body.inWorld) {
    // Must come before the removal, which destroys the contact manifolds that WakeTouching
    // searches.
    WakeTouching(body);  // what rested on it must not stay asleep in the air
    world_->removeRigidBody(body.bt.get());
  }
  // Otherwise the next ApplyPending would follow a pointer to a freed Body.
  std::erase(pending_, &body);
  byObject_.erase(body.object);
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == &body; });
  // Frees the Body, so neither this method nor its callers may use the reference afterwards.
  bodies_.erase(it);
}

void BulletWorld::MarkPending(Body& body) {
  // The flag keeps a body in the queue once, at the place of its first mark, however many changes
  // follow.
  if (body.pending) return;
  body.pending = true;
  pending_.push_back(&body);
}

void BulletWorld::Attach(Collider& collider) {
  Body& body = GetOrCreateBody(collider.gameObject());
  body.colliders.push_back(&collider);
  // Later colliders just wait in the list; the front one alone decides shape, material and trigger
  // state.
  if (body.colliders.size() == 1) {
    body.needsShape = true;
    MarkPending(body);
  } else {
    Log::Warning("'" + collider.gameObject().name() +
                 "' has more than one collider; only the first enabled one is simulated");
  }
}

void BulletWorld::Detach(Collider& collider) {
  Body* body = FindBody(collider.gameObject());
  if (!body) return;
  // Read before the erase, after which the next collider in line may be at the front and takes
  // over.
  bool wasActive = body->collider() == &collider;
  std::erase(body->colliders, &collider);
  if (wasActive) {
    body->needsShape = true;
    MarkPending(*body);
  }
  DestroyBodyIfUnused(*body);
}

// Changes to a waiting collider are ignored, as its values are read when it reaches the front. For
// the front one, material and flags take effect at once through Configure; the shape and the
// reinsertion wait for the next Prepare.
void BulletWorld::ColliderChanged(Collider& collider, bool geometry) {
  Body* body = FindBody(collider.gameObject());
  if (!body || body->collider() != &collider) return;
  if (geometry) body->needsShape = true;
  Configure(*body);
  MarkPending(*body);
}

Body& BulletWorld::Attach(Rigidbody& rb) {
  Body& body = GetOrCreateBody(rb.gameObject());
  // Set before Configure, which takes the body's kind, mass and constraints from it.
  body.rigidbody = &rb;
  btRigidBody& bt = *body.bt;
  // Restores the motion that Detach saved, so a dynamic body that was deactivated in flight
  // carries on with the same velocity.
  bt.setLinearVelocity(rb.isKinematic_ ? btVector3(0, 0, 0) : ToBt(rb.velocity_));
  bt.setAngularVelocity(rb.isKinematic_ ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
  Configure(body);
  bt.activate(true);
  MarkPending(body);
  return body;
}

void BulletWorld::Detach(Rigidbody& rb) {
  Body* body = FindBody(rb.gameObject());
  if (!body || body->rigidbody != &rb) return;
  // Saved before the Bullet velocities are zeroed below. If a collider remains, the body stays on
  // as a static one.
  if (!rb.isKinematic_) {
    rb.velocity_ = FromBt(body->bt->getLinearVelocity());
    rb.angularVelocity_ = FromBt(body->bt->getAngularVelocity());
  }
  body->rigidbody = nullptr;
  body->bt->setLinearVelocity({0, 0, 0});
  body->bt->setAngularVelocity({0, 0, 0});
  Configure(*body);
  MarkPending(*body);
  DestroyBodyIfUnused(*body);
}

// Picks the shape for the front collider at the object's present scale, and records that scale so
// Prepare can notice a change. With no collider, or a mesh collider without a mesh, the empty
// shape is used.
void BulletWorld::ResolveShape(Body& body) {
  body.needsShape = false;
  Transform& t = body.object->transform();
  Vec3 scale = t.lossyScale();
  body.shapeScale = scale;
  body.offset = {};
  body.shape.reset();
  Collider* c = body.collider();
  if (auto* box = dynamic_cast<BoxCollider*>(c)) {
    Vec3 s = Vec3::Scale(box->size(), scale);
    // Half extents must not be negative, hence fabs for mirrored scales: size {2, 1, 1} at scale
    // {-3, 1, 1} gives {3, 0.5, 0.5}. The offset below keeps its sign, so the box stays on the
    // mirrored side.
    body.shape = shapes_.Box({std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2});
    body.offset = Vec3::Scale(box->center(), scale);
  } else if (dynamic_cast<PlaneCollider*>(c)) {
    body.shape = shapes_.Plane();
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
    if (mesh->sharedMesh()) {
      body.shape = shapes_.Hull(mesh->sharedMesh(), scale);
      body.offset = Vec3::Scale(mesh->sharedMesh()->center(), scale);
    }
  }
  body.bt->setCollisionShape(body.shape ? body.shape.get() : &emptyShape_);
}

// Rewrites the Bullet settings from the components as they are now, so it can be called repeatedly
// and after any change. It does not touch the group and mask, which need a reinsertion.
void BulletWorld::Configure(Body& body) {
  btRigidBody& bt = *body.bt;
  Collider* c = body.collider();
  Rigidbody* rb = body.rigidbody;
  bool dynamic = body.isDynamic();
  // setMassProps rewrites the static flag, so the flags come after it.
  if (dynamic) {
    float mass = std::max(rb->mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // Without a shape there is nothing to derive inertia from. A solid ball has 2/5 * m * r^2,
    // which for r = 0.5 is 0.1 * m.
    if (body.shape)
      body.shape->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of radius 0.5
    bt.setMassProps(mass, inertia);
  } else {
    bt.setMassProps(0, btVector3(0, 0, 0));
  }
  // The three flags are cleared first, so a body that changes kind does not keep the old one.
  int flags = bt.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!rb) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (body.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  // Contacts of such a body are still detected, which trigger events depend on, but they push
  // nothing.
  if (!c || c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  bt.setCollisionFlags(flags);
  bt.updateInertiaTensor();

  // Gravity is per body; the world never overwrites it.
  bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  bt.setGravity(dynamic && rb->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  if (rb) {
    bt.setDamping(DampingFor(rb->drag_, PhysicsWorld::FIXED_STEP),
                  DampingFor(rb->angularDrag_, PhysicsWorld::FIXED_STEP));
    using RC = RigidbodyConstraints;
    RC k = rb->constraints_;
    // A factor of 0 makes Bullet drop forces and impulses along that axis, which keeps a frozen
    // axis still during a step.
    bt.setLinearFactor(ToBt(
        Masked(Vec3::One(), k, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ)));
    bt.setAngularFactor(ToBt(
        Masked(Vec3::One(), k, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ)));
  } else {
    bt.setDamping(0, 0);
    bt.setLinearFactor({1, 1, 1});
    bt.setAngularFactor({1, 1, 1});
  }
  PhysicsMaterial m = c ? c->material_ : PhysicsMaterial{};
  bt.setFriction(m.friction);
  bt.setRestitution(m.restitution);
  bt.setRollingFriction(m.rollingFriction);
  bt.setSpinningFriction(m.spinningFriction);
  bt.setSleepingThresholds(LINEAR_SLEEP_THRESHOLD, ANGULAR_SLEEP_THRESHOLD);

  // Kinematic bodies must not fall asleep while code may move them. forceActivationState is needed
  // in both branches, because Bullet's setActivationState will not leave DISABLE_DEACTIVATION.
  if (body.isKinematic()) {
    bt.forceActivationState(DISABLE_DEACTIVATION);
  } else if (bt.getActivationState() == DISABLE_DEACTIVATION) {
    bt.forceActivationState(ACTIVE_TAG);
  }
}

int BulletWorld::GroupOf(const Body& body) const {
  // A group of 0 stops pairs from forming but does not hide the body from queries, which filter
  // through Accepts.
  bool detect = body.collider() && (!body.rigidbody || body.rigidbody->detectCollisions_);
  return detect ? static_cast<int>(1u << body.layer) : 0;
}

int BulletWorld::MaskOf(const Body& body) const {
  return GroupOf(body) ? static_cast<int>(collidesWith_[static_cast<size_t>(body.layer)]) : 0;
}

// ----------------------------------------------------------------- syncing

bool BulletWorld::Prepare() {
  // Layers and scales are polled here, as nothing reports their changes. The version is compared
  // first, so the scale of an unmoved object need not be computed.
  for (auto& p : bodies_) {
    Body& b = *p;
    int layer = ClampLayer(b.object->layer());
    if (layer != b.layer) {
      b.layer = layer;
      MarkPending(b);
    }
    Transform& t = b.object->transform();
    if (t.version() != b.syncedVersion && b.collider() && !(t.lossyScale() == b.shapeScale)) {
      b.needsShape = true;
      MarkPending(b);
    }
  }
  // Pending bodies go first: they get their new shape and offset, and Place records their
  // transform version, so the push that follows does not handle them twice.
  bool applied = ApplyPending();
  bool moved = PushMovedTransforms();
  return applied || moved;
}

bool BulletWorld::ApplyPending() {
  bool any = !pending_.empty();
  // Index loop: nothing here adds bodies, but keep it robust to re-marking.
  for (size_t i = 0; i < pending_.size(); ++i) {
    Body& b = *pending_[i];
    // Cleared before the work, so that a body marked again meanwhile is appended and handled later
    // in this same loop.
    b.pending = false;
    if (b.needsShape) ResolveShape(b);
    Configure(b);
    if (b.inWorld) {
      // Its shape, kind or filter may have changed: bodies resting on it wake and find out.
      WakeTouching(b);
      world_->removeRigidBody(b.bt.get());
    }
    // Place must see the body as outside the world, or it would update a box in the broadphase
    // that no longer exists.
    b.inWorld = false;
    // Before the insertion, since Bullet computes the body's first box from its pose.
    Place(b, true);
    world_->addRigidBody(b.bt.get(), GroupOf(b), MaskOf(b));
    b.inWorld = true;
    if (b.isDynamic()) b.bt->activate(true);
  }
  pending_.clear();
  return any;
}

void BulletWorld::Place(Body& b, bool teleport) {
  Transform& t = b.object->transform();
  Quat q = t.rotation();
  // Bullet's origin is the centre of mass, not the object's position. An unrotated object at {5,
  // 0, 0} with offset {0, 1, 0} gets a body at {5, 1, 0}; WriteBack undoes this.
  btTransform xf(ToBt(q), ToBt(t.position() + q * b.offset));
  btRigidBody& bt = *b.bt;
  // The first placement does not count as a move, as the body had no earlier pose.
  bool moved = b.placed && !(xf == bt.getWorldTransform());
  bt.setWorldTransform(xf);
  // A kinematic body keeps its previous pose so that the step sweeps it (and pushes);
  // everything else jumps, velocity untouched.
  if (teleport || !b.isKinematic()) bt.setInterpolationWorldTransform(xf);
  b.placed = true;
  b.syncedVersion = t.version();
  // The world does not refresh the boxes of inactive bodies by itself, so a moved static body
  // would otherwise keep its old one.
  if (b.inWorld) world_->updateSingleAabb(&bt);
  if (b.isDynamic()) bt.activate(true);
  // What rested on a static body must notice that its support has gone.
  if (moved && !b.rigidbody) WakeTouching(b);
}

bool BulletWorld::PushMovedTransforms() {
  bool any = false;
  for (auto& p : bodies_)
    if (p->object->transform().version() != p->syncedVersion) {
      Place(*p, false);
      any = true;
    }
  return any;
}

bool BulletWorld::AnythingMoves() const {
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    // Step relies on this to decide whether it may be skipped, so one awake dynamic body is enough
    // to keep the world running.
    if (b->isDynamic() && b->bt->isActive()) return true;
    // A kinematic body still sweeping from its last move (code moving it now shows up as a
    // moved transform instead).
    if (b->isKinematic() && (b->bt->getLinearVelocity().length2() > 1e-12f ||
                             b->bt->getAngularVelocity().length2() > 1e-12f))
      return true;
  }
  return false;
}

int BulletWorld::AwakeDynamicBodies() const {
  int n = 0;
  for (auto& b : bodies_) n += b->inWorld && b->isDynamic() && b->bt->isActive();
  return n;
}

// Goes through all manifolds, so the cost grows with the number of pairs in the world. A manifold
// may exist without contact points, so close neighbours can be woken as well.
void BulletWorld::WakeTouching(const Body& body) {
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == body.bt.get()) other = m->getBody1();
    if (m->getBody1() == body.bt.get()) other = m->getBody0();
    if (other) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void BulletWorld::WriteBack() {
  for (auto& p : bodies_) {
    Body& b = *p;
    if (!b.inWorld || !b.isDynamic()) continue;
    bool awake = b.bt->isActive();
    // A body that fell asleep in this step still moved in it.
    if (awake || b.wasAwake) {
      const btTransform& xf = b.bt->getWorldTransform();
      Quat q = FromBt(xf.getRotation());
      Transform& t = b.object->transform();
      // Takes the rotated offset off again to get from the centre of mass to the object's
      // position.
      t.SetPositionAndRotation(FromBt(xf.getOrigin()) - q * b.offset, q);
      // The write above changes the transform's version. Recording it keeps the next Prepare from
      // taking it for a move by code, which would wake the body again each step.
      b.syncedVersion = t.version();
    }
    b.wasAwake = awake;
  }
}

// ---------------------------------------------------------------- stepping

void BulletWorld::Step(float dt) {
  // Callbacks run inside the outer step, so a nested one would change bodies and contacts in the
  // middle of the delivery.
  if (delivering_) {
    Log::Error("A physics step was asked for inside a contact callback; ignored");
    return;
  }
  // A world where every body sleeps and nothing was touched cannot change in this step:
  // skip it (a settled field costs next to nothing).
  if (!Prepare() && !AnythingMoves()) {
    // Prepare stands first in the condition, so queued changes are applied even when no step would
    // otherwise be due.
    ++idleSteps_;
    return;
  }
  contactCache_.BeginStep();
  // Larger piles get twice the iterations, for instance 10 in place of 5. This is decided anew
  // each step, so the count falls back once enough bodies sleep.
  bool deep = AwakeDynamicBodies() > LARGE_PILE_BODIES;
  world_->getSolverInfo().m_numIterations = deep ? 2 * solverIterations_ : solverIterations_;
  // With 0 substeps Bullet advances by exactly dt, without its own time accumulation or
  // interpolation; PhysicsWorld::OnPhysics already splits the time.
  world_->stepSimulation(dt, 0, dt);
  aabbsStale_ = true;
  WriteBack();
  events_.clear();
  contacts_.Update(*dispatcher_, events_);
  if (!events_.empty()) {
    std::vector<ContactEvent> events;
    // Swapped into a local list, so callbacks cannot disturb the one being walked through events_.
    events.swap(events_);
    DeliverContacts(events);
  }
}

void BulletWorld::DeliverContacts(std::vector<ContactEvent>& events) {
  delivering_ = true;
  auto live = [](Collider* c) { return c && c->isActiveAndEnabled(); };
  for (const ContactEvent& e : events) {
    if (!live(e.a.get()) || !live(e.b.get())) continue;
    Deliver(*e.a.get(), *e.b.get(), e, true);
    // Tested again because the first delivery may have deactivated or disabled either side.
    if (!live(e.a.get()) || !live(e.b.get())) continue;
    Deliver(*e.b.get(), *e.a.get(), e, false);
  }
  delivering_ = false;
}

void BulletWorld::Deliver(Collider& receiver, Collider& other, const ContactEvent& e,
                          bool receiverIsA) {
  GameObject& object = receiver.gameObject();
  // Callbacks may add or destroy components: walk a snapshot, skip the dead.
  std::vector<Ref<Component>> targets;
  targets.reserve(object.components().size());
  for (auto& c : object.components()) targets.emplace_back(c.get());
  Collision collision;
  if (!e.trigger) {
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.point = e.point;
    // The event holds one normal, given for a as the receiver; b gets it reversed.
    collision.normal = receiverIsA ? e.normal : -e.normal;
  }
  // Once an object hears of a contact, all its components do, even if one of them
  // deactivates the other side (which stays in memory until the end of the frame).
  for (Ref<Component>& ref : targets) {
    Component* c = ref.get();
    // Checked before each component, so that the rest are skipped once a callback has deactivated
    // the receiving object.
    if (!c || !object.activeInHierarchy()) continue;
    if (e.trigger)
      c->OnTriggerEnter(other);
    else
      c->OnCollisionEnter(collision);
  }
}

// ------------------------------------------------------------------ queries

namespace {

bool Accepts(const btCollisionObject* object, uint32_t mask, bool hitTriggers) {
  Body* b = BodyOf(object);
  Collider* c = b ? b->collider() : nullptr;
  if (!c || !b->shape) return false;
  // Bit n admits layer n: a mask of 5 lets layers 0 and 2 through.
  if (!((mask >> b->layer) & 1u)) return false;
  return hitTriggers || !c->isTrigger();
}

// Closest hit; equal distances go to the older body, so results do not depend on Bullet's
// traversal order.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  bool hitTriggers;
  Body* best = nullptr;
  btVector3 normal{0, 0, 0};
  ClosestRay(uint32_t m, bool t) : mask(m), hitTriggers(t) {}

  // Replaces Bullet's group and mask test, so bodies with detectCollisions off, whose group is 0,
  // can still be hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Body* b = BodyOf(r.m_collisionObject);
    bool closer = r.m_hitFraction < m_closestHitFraction;
    // The fraction starts at 1, so without a best body yet a hit exactly at the ray's end is
    // accepted too.
    bool tieWon = r.m_hitFraction == m_closestHitFraction && (!best || b->serial < best->serial);
    if (!closer && !tieWon) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = b;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Bullet uses the returned fraction to cut the rest of the search short.
    return m_closestHitFraction;
  }
};

struct AabbCandidates final : btBroadphaseAabbCallback {
  uint32_t mask;
  bool hitTriggers;
  std::vector<Body*>& out;
  AabbCandidates(uint32_t m, bool t, std::vector<Body*>& o) : mask(m), hitTriggers(t), out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Overlapping boxes make a body a candidate only; SphereTouches decides.
    if (Accepts(object, mask, hitTriggers)) out.push_back(BodyOf(object));
    return true;
  }
};

bool SphereTouches(const Body& body, Vec3 center, float radius) {
  auto* shape = static_cast<const btConvexShape*>(body.bt->getCollisionShape());
  btSphereShape sphere(radius);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(&sphere, shape, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA.setIdentity();
  input.m_transformA.setOrigin(ToBt(center));
  input.m_transformB = body.bt->getWorldTransform();
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  // The distance is negative when the shapes overlap, and 0 means a bare touch, which counts.
  if (result.m_hasResult) return result.m_distance <= 0;
  // No answer only when the penetration solver gives up: the centre is deep inside.
  btVector3 lo, hi;
  body.bt->getCollisionShape()->getAabb(body.bt->getWorldTransform(), lo, hi);
  btVector3 c = ToBt(center);
  return c.x() >= lo.x() && c.y() >= lo.y() && c.z() >= lo.z() && c.x() <= hi.x() &&
         c.y() <= hi.y() && c.z() <= hi.z();
}

}  // namespace

bool BulletWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                          bool hitTriggers) {
  Vec3 dir = ray.direction.Normalized();
  // A direction without length has no ray to cast, and the negated comparison turns away NaN as
  // well as zero and negative distances.
  if (dir == Vec3::Zero() || !(maxDistance > 0)) return false;
  maxDistance = std::min(maxDistance, PhysicsWorld::MAX_RAY_LENGTH);
  Prepare();
  // A step moves bodies after their boxes were computed. Refreshing on the first query spares
  // steps that no query follows, and later queries reuse the result.
  if (aabbsStale_) {
    world_->updateAabbs();
    aabbsStale_ = false;
  }
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * maxDistance);
  ClosestRay cb(static_cast<uint32_t>(layerMask), hitTriggers);
  world_->rayTest(from, to, cb);
  // On a miss the caller's `hit` is left as it was.
  if (!cb.best) return false;
  Collider* c = cb.best->collider();
  hit.collider = c;
  hit.rigidbody = cb.best->rigidbody;
  hit.gameObject = cb.best->object;
  hit.transform = &cb.best->object->transform();
  // The ray was cast over exactly maxDistance, so the fraction scales directly: 0.25 of 40 is 10.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = ray.origin + dir * hit.distance;
  hit.normal = FromBt(cb.normal).Normalized();
  return true;
}

int BulletWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                               int layerMask, bool hitTriggers) {
  results.clear();
  // Rejects negative and NaN radii; 0 is allowed and tests a single point.
  if (!(radius >= 0)) return 0;
  Prepare();
  if (aabbsStale_) {
    world_->updateAabbs();
    aabbsStale_ = false;
  }
  std::vector<Body*> candidates;
  AabbCandidates cb(static_cast<uint32_t>(layerMask), hitTriggers, candidates);
  btVector3 r(radius, radius, radius);
  broadphase_->aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
  for (Body* b : candidates)
    if (SphereTouches(*b, center, radius)) results.push_back(b->collider());
  // Makes the order independent of Bullet's tree traversal, and puts equal pointers side by side,
  // which std::unique needs.
  std::sort(results.begin(), results.end(), [](const Collider* x, const Collider* y) {
    return x->creationOrder() < y->creationOrder();
  });
  results.erase(std::unique(results.begin(), results.end()), results.end());
  return static_cast<int>(results.size());
}

// ----------------------------------------------------------------- settings

void BulletWorld::SetGravity(Vec3 gravity) {
  // Stored first, because Configure copies gravity_ into each body; dynamic bodies are then woken
  // so that sleeping ones feel the change.
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  for (auto& b : bodies_) {
    Configure(*b);
    if (b->isDynamic()) b->bt->activate(true);
  }
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= PhysicsWorld::MAX_LAYERS || b >= PhysicsWorld::MAX_LAYERS) {
    Log::Error("IgnoreLayerCollision: layers must be between 0 and 31");
    return;
  }
  // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 in row 3 and
  // bit 3 in row 5.
  auto set = [&](int row, int col) {
    uint32_t bit = 1u << col;
    collidesWith_[static_cast<size_t>(row)] = ignore
                                                  ? collidesWith_[static_cast<size_t>(row)] & ~bit
                                                  : collidesWith_[static_cast<size_t>(row)] | bit;
  };
  set(a, b);
  set(b, a);
  RefreshAllFilters();
}

bool BulletWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= PhysicsWorld::MAX_LAYERS || b >= PhysicsWorld::MAX_LAYERS)
    return false;
  return !(collidesWith_[static_cast<size_t>(a)] & (1u << b));
}

// Inserted bodies keep the mask they were added with, so they are queued for reinsertion. The next
// Prepare then wakes the dynamic ones, which makes frequent changes to the matrix costly.
void BulletWorld::RefreshAllFilters() {
  for (auto& b : bodies_)
    if (b->layer >= 0) MarkPending(*b);
}

int BulletWorld::solverIterations() const { return solverIterations_; }

void BulletWorld::SetSolverIterations(int iterations) {
  // Takes effect with the next step that runs, since Step hands the value to the solver.
  solverIterations_ = std::max(1, iterations);
}

PhysicsWorld::Stats BulletWorld::stats() const {
  PhysicsWorld::Stats s;
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    ++s.bodies;
    if (b->isDynamic()) {
      ++s.dynamicBodies;
      if (b->bt->isActive()) ++s.awakeBodies;
    }
  }
  s.sharedShapes = shapes_.LiveCount();
  // Contact figures stay at those of the last step that ran, as skipped steps do not update them.
  s.contactPairs = contacts_.pairCount();
  s.idleSteps = idleSteps_;
  s.fullContactTests = contactCache_.fullTests();
  s.cachedContactTests = contactCache_.cachedTests();
  s.deepestPenetration = contacts_.deepestPenetration();
  return s;
}

}  // namespace engine::detail
