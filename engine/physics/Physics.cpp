/*
 * Forwards static physics calls to the PhysicsWorld of the scene that is current at the time of
 * the call. The world is looked up afresh each time, so no pointer goes stale when the current
 * scene changes. Without a current scene, queries report nothing found and setters do nothing.
 * Settings live in the world, so a value set here applies to the current scene's world and not to
 * another's.
 */
#include "engine/physics/Physics.h"

#include "engine/scene/Scene.h"

namespace engine {

PhysicsWorld* Physics::World() {
  Scene* scene = Scene::Current();
  return scene ? &scene->GetSystem<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* w = World();
  return w && w->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

int Physics::OverlapSphereNonAlloc(Vec3 center, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction triggers) {
  // The world clears the vector too, but it is not reached without a current scene; clearing here
  // keeps old colliders from passing as results.
  results.clear();
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = World();
  return w && w->GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::gravity() {
  PhysicsWorld* w = World();
  return w ? w->gravity() : Vec3{};
}

void Physics::SetGravity(Vec3 gravity) {
  if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = World();
  // Without a world this reads true, which matches the default of a new world.
  return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* w = World()) w->SetQueriesHitTriggers(hit);
}

int Physics::NameToLayer(std::string_view name) {
  PhysicsWorld* w = World();
  // The same -1 that an unknown name gives, so callers need one check for both cases.
  return w ? w->NameToLayer(name) : -1;
}

int Physics::GetMask(std::initializer_list<std::string_view> names) {
  PhysicsWorld* w = World();
  return w ? w->GetMask(names) : 0;
}

}  // namespace engine
