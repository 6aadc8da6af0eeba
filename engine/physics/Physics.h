/*
 * Declares a stateless front for the current scene's physics: the members are static and go
 * through World(), so they take effect only while a scene is current. Default arguments come from
 * PhysicsWorld's constants, which keeps both ways of asking in agreement. By default a ray cast
 * passes over layer 2, while a sphere overlap looks at all layers.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class Collider;

// Static access to the current scene's PhysicsWorld, for game code: queries and settings.
class Physics {
 public:
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = PhysicsWorld::MAX_RAY_LENGTH,
                      int layerMask = PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = PhysicsWorld::MAX_RAY_LENGTH,
                      int layerMask = PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(
      Vec3 center, float radius, int layerMask = PhysicsWorld::ALL_LAYERS,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Refills `results` and returns the count, so a caller can keep one vector and reuse its
  // capacity.
  static int OverlapSphereNonAlloc(
      Vec3 center, float radius, std::vector<Collider*>& results,
      int layerMask = PhysicsWorld::ALL_LAYERS,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // Also false without a current scene.
  static bool GetIgnoreLayerCollision(int a, int b);
  static Vec3 gravity();
  static void SetGravity(Vec3 gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static int NameToLayer(std::string_view name);
  // Bit n stands for layer n: with the initial names, "Default" and "Water" give 1 | 16 = 17.
  static int GetMask(std::initializer_list<std::string_view> names);

  // The current scene's world; null without a current scene.
  static PhysicsWorld* World();
};

}  // namespace engine
