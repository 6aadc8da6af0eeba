/*
 * Checks which contacts the physics world reports, and that bodies and queries agree with them
 * when colliders, layers or objects change. Tests build a small scene from the fixture, attach
 * recorders to the objects of interest and step the world by frames or seconds. The recorders keep
 * solid collisions and trigger contacts apart, so a test can tell how a pair was treated as well
 * as how often it was reported. Positions then show whether the contact really held the body.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, CollisionEnterFiresOncePerNewPairOnBothObjectsWithTheOthersTag) {
  GameObject* floor = Floor("Ground");
  auto* floorLog = floor->AddComponent<ContactRecorder>();
  GameObject* box = DynamicBox("Box", {0, 2, 0});
  box->SetTag("Dragable");
  auto* boxLog = box->AddComponent<ContactRecorder>();
  world.AdvanceSeconds(3);  // lands, maybe rocks, rests
  // The box stays in touch with the floor for many steps, yet only the start of the contact may be
  // recorded.
  ASSERT_EQ(boxLog->collisions.size(), 1u);
  EXPECT_EQ(boxLog->collisions[0].tag, "Ground");
  EXPECT_NEAR(boxLog->collisions[0].normal.y, 1, 1e-3f);  // from the floor towards the box
  ASSERT_EQ(floorLog->collisions.size(), 1u);
  EXPECT_EQ(floorLog->collisions[0].tag, "Dragable");
  EXPECT_NEAR(floorLog->collisions[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(boxLog->collisions[0].frame, floorLog->collisions[0].frame);

  // Separated, then touching again: a new pair.
  box->transform().SetPosition({0, 2, 0});
  world.AdvanceSeconds(2);
  // CollisionsWith goes by object name, so it asks for "Floor" although the tag is "Ground".
  EXPECT_EQ(boxLog->CollisionsWith("Floor"), 2);
  EXPECT_EQ(floorLog->CollisionsWith("Box"), 2);
}

TEST_F(ContactTest, TriggerReportsEnterOnceAndNeverPushes) {
  Floor();
  // The zone fills y from 1.5 to 2.5 and reaches 1.5 to either side of x = 0. The control box at x
  // = 5 misses it, so any push from the zone would show as a difference in height between the two
  // falling boxes.
  GameObject* zone = StaticBox("Zone", {0, 2, 0}, {3, 1, 3}, "Zone");
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  GameObject* through = DynamicBox("Through", {0, 4, 0});
  auto* log = through->AddComponent<ContactRecorder>();
  GameObject* control = DynamicBox("Control", {5, 4, 0});  // falls beside it, untouched
  for (int i = 0; i < 60; ++i) {
    world.StepFrames(1);
    ASSERT_FLOAT_EQ(Pos(through).y, Pos(control).y) << "frame " << i;
  }
  world.AdvanceSeconds(2);
  EXPECT_EQ(log->TriggersWith("Zone"), 1);
  EXPECT_EQ(zoneLog->TriggersWith("Through"), 1);
  EXPECT_TRUE(zoneLog->collisions.empty());
  EXPECT_EQ(log->CollisionsWith("Floor"), 1);  // it landed below the zone
  EXPECT_NEAR(Pos(through).y, 0.5f, 0.02f);

  // A moving trigger body passes through a resting box without moving it.
  GameObject* ghost = DynamicBox("Ghost", {-3, 0.5f, 0});
  ghost->GetComponent<BoxCollider>()->SetIsTrigger(true);
  // As a trigger the ghost is not held up by the floor, so without gravity it stays level and
  // crosses the resting box at x = 0.
  Body(ghost).SetUseGravity(false);
  Body(ghost).SetVelocity({4, 0, 0});
  Vec3 rest = Pos(through);
  world.StepFrames(90);
  EXPECT_GT(Pos(ghost).x, 2.0f);
  EXPECT_EQ(Pos(through), rest);
  EXPECT_EQ(log->TriggersWith("Ghost"), 1);
}

TEST_F(ContactTest, ASolidSwitchedToTriggerFallsThroughAndReportsATriggerPair) {
  Floor();
  GameObject* box = DynamicBox("Box", {0, 0.5f, 0});
  auto* log = box->AddComponent<ContactRecorder>();
  world.StepFrames(30);
  // The solid contact must already exist, so that the later trigger report comes from switching
  // the collider and not from first touch.
  ASSERT_EQ(log->CollisionsWith("Floor"), 1);
  box->GetComponent<BoxCollider>()->SetIsTrigger(true);
  world.StepFrames(30);
  EXPECT_EQ(log->TriggersWith("Floor"), 1);
  // The box is 1 high, so with its centre below -0.5 all of it is under the floor at y = 0.
  EXPECT_LT(Pos(box).y, -0.5f);
}

TEST_F(ContactTest, DisabledCollidersAndInactiveObjectsLeaveContactsAndQueries) {
  Floor();
  GameObject* shelf = StaticBox("Shelf", {0, 2, 0}, {2, 0.2f, 2});
  GameObject* box = DynamicBox("Box", {0, 3, 0});
  world.AdvanceSeconds(2);
  // Shelf centre 2, plus half its thickness 0.1, plus half the box 0.5, gives 2.6.
  ASSERT_NEAR(Pos(box).y, 2.6f, 0.02f);
  // Asleep on the shelf: taking the shelf away must still wake it.
  EXPECT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  RaycastHit hit;
  // At 0.8 the ray passes beside the box, which ends at 0.5, but still meets the shelf, which ends
  // at 1.
  ASSERT_TRUE(physics().Raycast({{0.8f, 10, 0.8f}, Vec3::Down()}, hit));
  EXPECT_EQ(hit.gameObject, shelf);

  shelf->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(physics().Raycast({{0.8f, 10, 0.8f}, Vec3::Down()}, hit));
  EXPECT_EQ(hit.gameObject->name(), "Floor");
  // Asked before any step, so the box is still at 2.6 with its underside at 2.1, out of the
  // sphere's reach. Only the shelf could have been found here.
  EXPECT_TRUE(physics().OverlapSphere({0, 2, 0}, 0.05f).empty());
  world.AdvanceSeconds(2);
  EXPECT_NEAR(Pos(box).y, 0.5f, 0.02f);  // the box fell through where the shelf was

  shelf->GetComponent<BoxCollider>()->SetEnabled(true);
  box->SetActive(false);
  ASSERT_TRUE(physics().Raycast({{0, 10, 0}, Vec3::Down()}, hit));
  EXPECT_EQ(hit.gameObject, shelf);
  // The sphere covers y from 0.2 to 0.8, clear of both the floor and the shelf, so only the
  // inactive box could turn up.
  EXPECT_EQ(physics().OverlapSphere({0, 0.5f, 0}, 0.3f).size(), 0u);
}

TEST_F(ContactTest, TheLayerMatrixLetsIgnoredLayersPassThrough) {
  Floor("Floor", 11);
  physics().IgnoreLayerCollision(9, 11);
  // Asked with the layers swapped, since the setting must hold for the pair in either order.
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(11, 9));
  GameObject* ghost = DynamicBox("Ghost", {0, 1, 0});
  ghost->SetLayer(9);
  GameObject* solid = DynamicBox("Solid", {3, 1, 0});
  solid->SetLayer(10);
  world.AdvanceSeconds(1.5);
  EXPECT_LT(Pos(ghost).y, -1.0f);
  EXPECT_NEAR(Pos(solid).y, 0.5f, 0.02f);

  // Changing an object's layer at run time re-filters it.
  solid->SetLayer(9);
  // Lifted clear of the floor again, so that it has to fall through from above under its new
  // layer.
  solid->transform().SetPosition({3, 1, 0});
  world.AdvanceSeconds(1);
  EXPECT_LT(Pos(solid).y, -1.0f);
}

TEST_F(ContactTest, DetectCollisionsOffTouchesNothingButQueriesStillSeeIt) {
  Floor();
  GameObject* box = DynamicBox("Box", {0, 1, 0});
  auto* log = box->AddComponent<ContactRecorder>();
  Body(box).SetDetectCollisions(false);
  world.StepFrames(20);
  RaycastHit hit;
  // The box is falling by now, so the ray starts 5 above its current position and not above where
  // it was created.
  ASSERT_TRUE(physics().Raycast({Pos(box) + Vec3{0, 5, 0}, Vec3::Down()}, hit));
  EXPECT_EQ(hit.gameObject, box);
  world.AdvanceSeconds(1);
  EXPECT_LT(Pos(box).y, -1.0f);
  EXPECT_TRUE(log->collisions.empty());
}

// Deactivates the other object, or destroys its own, from inside the callback.
class Spoiler : public Component {
 public:
  bool deactivateOther = false;
  // The test must set this before the first contact, since the callback counts through it. The
  // counter lives in the test because the callback may destroy the component's own object.
  int* calls = nullptr;  // outlives the component
  void OnCollisionEnter(const Collision& c) override {
    ++*calls;
    if (deactivateOther)
      c.gameObject->SetActive(false);
    else
      scene().Destroy(&gameObject());
  }
};

TEST_F(ContactTest, CallbacksMayDeactivateOrDestroyObjects) {
  GameObject* floor = Floor();
  // A and B start at the same height, 0.1 above the floor, so both land in the same step. The
  // floor's pair with B is then already waiting when A's callback turns the floor off.
  GameObject* a = DynamicBox("A", {-2, 0.6f, 0});
  int aCalls = 0, cCalls = 0;
  auto* aSpoiler = a->AddComponent<Spoiler>();
  aSpoiler->deactivateOther = true;  // deactivates the floor!
  aSpoiler->calls = &aCalls;
  auto* aLog = a->AddComponent<ContactRecorder>();
  GameObject* b = DynamicBox("B", {2, 0.6f, 0});
  auto* bLog = b->AddComponent<ContactRecorder>();
  auto* floorLog = floor->AddComponent<ContactRecorder>();
  world.StepFrames(10);
  // Pair (Floor, A) first, the floor (older) hearing first; then A, whose spoiler turns the
  // floor off: A's other components still hear of it, but the (Floor, B) pair is dropped.
  EXPECT_EQ(floorLog->CollisionsWith("A"), 1);
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(aLog->CollisionsWith("Floor"), 1);
  EXPECT_EQ(floorLog->CollisionsWith("B"), 0);
  EXPECT_TRUE(bLog->collisions.empty());
  EXPECT_FALSE(floor->activeSelf());
  world.StepFrames(30);
  EXPECT_LT(Pos(b).y, 0.0f);  // nothing holds them any more

  scene().Destroy(a);  // it would turn the floor off again
  world.StepFrames(1);
  floor->SetActive(true);
  GameObject* c = DynamicBox("C", {0, 0.6f, 0});
  // deactivateOther stays false here, so C destroys itself on landing.
  c->AddComponent<Spoiler>()->calls = &cCalls;
  world.StepFrames(10);
  EXPECT_EQ(cCalls, 1);
  EXPECT_EQ(scene().Find("C"), nullptr);  // destroyed at the end of its frame
  // Steps on after the destruction, so that anything still referring to C's body would be used.
  world.StepFrames(10);
}

TEST_F(ContactTest, AChildFollowsItsMovingParentLikeAMagnetArm) {
  GameObject* arm = scene().CreateGameObject("Arm");
  arm->transform().SetPosition({-6, 3, 0});
  GameObject* piece = DynamicBox("Piece", {-6, 3, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = Body(piece);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  // With no gravity and no velocity of its own, the piece can move only through its parent.
  rb.SetUseGravity(false);
  rb.SetVelocity({});
  piece->GetComponent<BoxCollider>()->SetIsTrigger(true);
  piece->transform().SetParent(&arm->transform());
  piece->transform().SetLocalPosition({0.2f, 0, 0});
  DOMoveX(arm->transform(), 0, 0.5f);
  // Slightly longer than the 0.5 second tween, so the arm has arrived at x = 0 and the local
  // offset puts the piece at 0.2.
  world.AdvanceSeconds(0.6);
  EXPECT_NEAR(Pos(piece).x, 0.2f, 1e-4f);
  EXPECT_NEAR(Pos(piece).y, 3, 1e-4f);
  // Queries must find the collider at the new place and no longer at the old one, -6 + 0.2 = -5.8.
  // The piece is a trigger, so this also shows that OverlapSphere reports triggers.
  auto found = physics().OverlapSphere({0.2f, 3, 0}, 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->gameObject(), piece);
  EXPECT_TRUE(physics().OverlapSphere({-5.8f, 3, 0}, 0.1f).empty());
}

}  // namespace
}  // namespace physics_test
