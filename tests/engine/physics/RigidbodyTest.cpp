/*
 * Steps bodies through falling, resting, sleeping, pushing and teleporting, and compares the
 * result with simple mechanics. A typical test places a body, changes its settings through its
 * Rigidbody, steps a number of frames and reads position or velocity back. Parameter tables cover
 * constraints, drag, force modes and frame lengths. Many expected values are worked out for a
 * fixed step of 1/60 s, so changing that step also changes what a given frame count covers. The
 * last test runs one scene in two separate worlds and wants equal results.
 */
#include <gtest/gtest.h>

#include "engine/physics/PlaneCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>

namespace physics_test {
namespace {

using RC = RigidbodyConstraints;

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, DroppedBodiesComeToRestOnTheFloorAndSleep) {
  Floor();
  GameObject* box = DynamicBox("Box", {0, 3, 0});
  // A hull 1.2 across and 0.42 high, from a model a thirty-third of that size.
  auto mesh = ConvexMesh::Create(RoundedBoxCloud(1.0f / 27.5f));
  GameObject* hull = DynamicHull("Hull", {3, 2, 0}, mesh, {33, 11.55f, 33});
  world.AdvanceSeconds(4);
  EXPECT_NEAR(Pos(box).y, 0.5f, 0.02f);
  // The model is 1 / 27.5 high, so half of it is 1 / 55, and the scale of 11.55 makes that 0.21.
  float hullHalf = 11.55f / 55.0f;  // half its height
  EXPECT_NEAR(Pos(hull).y, hullHalf, 0.04f);
  EXPECT_LT(Body(box).velocity().Length(), 0.01f);
  EXPECT_TRUE(Body(box).IsSleeping());
  EXPECT_TRUE(Body(hull).IsSleeping());
  EXPECT_EQ(physics().stats().awakeBodies, 0);
}

TEST_F(RigidbodyTest, APlaneFloorHoldsAPileAndPushesBackWhatWasPutUnderIt) {
  GameObject* plane = scene().CreateGameObject("Floor");
  // The plane takes its height from the object's position, so the surface is at y = -0.6.
  plane->transform().SetPosition({0, -0.6f, 0});
  plane->AddComponent<PlaneCollider>();
  auto mesh = ConvexMesh::Create(RoundedBoxCloud(1.0f / 27.5f));
  std::vector<GameObject*> hulls;
  // Three rows of four, 1.3 apart for pieces 1.2 wide. Start heights rise by 0.3 from 1.0 to 4.3,
  // so the pieces land one after another.
  for (int i = 0; i < 12; ++i)
    hulls.push_back(DynamicHull("Hull", {(i % 4) * 1.3f - 2, 1.0f + i * 0.3f, (i / 4) * 1.3f - 1}, mesh,
                                {33, 11.55f, 33}));
  GameObject* under = DynamicBox("Under", {6, -3, 0});
  world.AdvanceSeconds(5);
  // A piece is about 0.42 high and lies with its centre near -0.39, so the limit of -0.5 leaves
  // room for a slight sink.
  for (GameObject* h : hulls) EXPECT_GT(Pos(h).y, -0.6f + 0.1f) << "rests on the plane, not in it";
  EXPECT_GT(Pos(under).y, -0.6f);  // pushed back up from 2.4 units under it, centre above the floor
  EXPECT_EQ(physics().stats().awakeBodies, 0);
  RaycastHit hit;
  // At z = 4 the ray passes clear of the pushed-up box and the pieces, so the plane is what it
  // meets.
  ASSERT_TRUE(physics().Raycast({{6, 10, 4}, Vec3::Down()}, hit));
  EXPECT_EQ(hit.gameObject, plane);
  EXPECT_NEAR(hit.point.y, -0.6f, 1e-3);
}

// The two flags are the expected outcome, not settings: they say what the given constraints must
// hold still.
struct ConstraintCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool rotationKept;
  bool xKept;
};

class ConstraintTest : public PhysicsFixture,
                       public ::testing::WithParamInterface<ConstraintCase> {};

// Thrown sideways and spinning onto the floor: frozen axes do not move, free ones do.
TEST_P(ConstraintTest, FrozenAxesHoldWhileTheBodyFallsAndLands) {
  const ConstraintCase& c = GetParam();
  Floor();
  GameObject* box = DynamicBox("Box", {0, 2, 0});
  // Starting from a turned pose shows that frozen rotation keeps the pose it was given and doesn't
  // snap back to none.
  Quat start = Quat::Euler(0, 30, 0);
  box->transform().SetRotation(start);
  Rigidbody& rb = Body(box);
  rb.SetConstraints(c.constraints);
  rb.SetVelocity({2, 0, 0});
  rb.SetAngularVelocity({3, 1, 4});
  // Checks after each frame, because a drift that later cancels out would go unseen at the end.
  for (int i = 0; i < 90; ++i) {
    world.StepFrames(1);
    if (c.rotationKept) {
      ASSERT_LT(Quat::Angle(box->transform().rotation(), start), 0.01f) << "frame " << i;
    }
    if (c.xKept) {
      ASSERT_NEAR(Pos(box).x, 0.0f, 1e-5f);
    }
  }
  // The free motions must be clearly visible, or a body that does not move at all would pass the
  // frozen checks.
  if (!c.rotationKept) {
    EXPECT_GT(Quat::Angle(box->transform().rotation(), start), 10.0f);
  }
  if (!c.xKept) {
    EXPECT_GT(Pos(box).x, 0.3f);
  }
  // A box free to turn may end up tilted, with its centre higher than 0.5: on an edge it would be
  // at about 0.71. Hence the wider tolerance.
  EXPECT_NEAR(Pos(box).y, 0.5f, c.rotationKept ? 0.02f : 0.3f);  // it still falls
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, ConstraintTest,
    ::testing::Values(ConstraintCase{"None", RC::None, false, false},
                      ConstraintCase{"FreezeRotation", RC::FreezeRotation, true, false},
                      ConstraintCase{"FreezeX", RC::FreezePositionX, false, true},
                      ConstraintCase{"FreezeXAndRotation", RC::FreezePositionX | RC::FreezeRotation,
                                     true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, FreezingAnAxisStopsMotionAlongItAndSetVelocityIgnoresIt) {
  GameObject* box = DynamicBox("Box", {0, 5, 0});
  Rigidbody& rb = Body(box);
  // With gravity off, the velocity set by the test is the one thing that could move the box along
  // y.
  rb.SetUseGravity(false);
  rb.SetVelocity({1, 2, 3});
  rb.SetConstraints(RC::FreezePositionY);
  // Read before any step: setting the constraint must drop the y velocity at once and leave x and
  // z alone.
  EXPECT_EQ(rb.velocity(), (Vec3{1, 0, 3}));
  rb.SetVelocity({0, 5, 0});
  world.StepFrames(10);
  EXPECT_FLOAT_EQ(Pos(box).y, 5.0f);
}

struct DragCase {
  float drag;
  bool angular;
};

class DragTest : public PhysicsFixture, public ::testing::WithParamInterface<DragCase> {};

// v *= 1 / (1 + drag * dt) every step, so v halves after ln 2 / ln(1 + drag * dt) steps.
TEST_P(DragTest, VelocityShrinksByTheDragFormulaAndHalvesOnTime) {
  const DragCase& c = GetParam();
  GameObject* box = DynamicBox("Box", {0, 5, 0});
  Rigidbody& rb = Body(box);
  rb.SetUseGravity(false);
  Vec3 v0{0, 0, 4};
  // The speed under test is either angular or linear, and the lambda below reads back the same
  // one.
  if (c.angular) {
    rb.SetAngularDrag(c.drag);
    rb.SetAngularVelocity(v0);
  } else {
    rb.SetAngularDrag(0);
    rb.SetDrag(c.drag);
    rb.SetVelocity(v0);
  }
  auto speed = [&] { return (c.angular ? rb.angularVelocity() : rb.velocity()).Length(); };
  double dt = PhysicsWorld::FIXED_STEP;
  // Rounded up to whole steps. At 1/60 s, drag 1 gives 41.9 and so 42 steps, and drag 10 gives 4.5
  // and so 5.
  int half = static_cast<int>(std::ceil(std::log(2.0) / std::log(1.0 + c.drag * dt)));
  for (int n = 1; n <= half; ++n) {
    world.StepFrames(1);
    // Worked out from the start speed for each n, so an error that builds up over the steps shows.
    // The tolerance is 0.2 percent of the expected speed, which keeps it fair as the speed
    // shrinks.
    double expected = 4.0 * std::pow(1.0 + c.drag * dt, -n);
    ASSERT_NEAR(speed(), expected, expected * 2e-3) << "step " << n;
    // Together with the check after the loop this pins the step where the speed halves. For drag
    // 10 it is about 2.16 after four steps and 1.85 after five.
    if (n == half - 1) {
      EXPECT_GT(speed(), 2.0f);
    }
  }
  EXPECT_LE(speed(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Drag, DragTest,
                         ::testing::Values(DragCase{0.5f, false}, DragCase{1, false},
                                           DragCase{10, false}, DragCase{1, true},
                                           DragCase{10, true}));

TEST_F(RigidbodyTest, TeleportByCodeMovesTheBodyAndKeepsItsVelocity) {
  GameObject* box = DynamicBox("Box", {0, 5, 0});
  Rigidbody& rb = Body(box);
  rb.SetUseGravity(false);
  rb.SetDrag(0);
  rb.SetVelocity({3, 0, 0});
  world.StepFrames(10);
  // The body is near x = 0.5 by now. The jump must not be taken for motion, and the next step
  // carries on from the new place: -4 + 3 / 60 = -3.95.
  box->transform().SetPosition({-4, 7, 2});
  world.StepFrames(1);
  EXPECT_NEAR(Pos(box).x, -4 + 3 * PhysicsWorld::FIXED_STEP, 1e-4f);
  EXPECT_NEAR(Pos(box).y, 7, 1e-5f);
  EXPECT_NEAR(Pos(box).z, 2, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 3, 1e-5f);
  EXPECT_NEAR(rb.velocity().y, 0, 1e-5f);
}

TEST_F(RigidbodyTest, ASleepingBodyMovedByCodeWakesAndFalls) {
  Floor();
  GameObject* box = DynamicBox("Box", {0, 0.5f, 0});
  world.AdvanceSeconds(3);
  ASSERT_TRUE(Body(box).IsSleeping());
  // Nothing calls WakeUp here; the changed transform alone has to wake the body.
  box->transform().SetPosition({0, 4, 0});
  // Half a second of free fall covers a little over 1.2 units, enough to get from 4 to below 3,
  // and the box is still in the air.
  world.StepFrames(30);
  EXPECT_FALSE(Body(box).IsSleeping());
  EXPECT_LT(Pos(box).y, 3.0f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByCodePushesDynamicOnes) {
  Floor();
  GameObject* pusher = DynamicBox("Pusher", {-2, 0.5f, 0});
  Body(pusher).SetIsKinematic(true);
  GameObject* box = DynamicBox("Box", {0, 0.5f, 0});
  // A second at rest is longer than a calm body needs to fall asleep, so the pusher also has to
  // wake the box when it reaches it.
  world.AdvanceSeconds(1);
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 0.04 add up to 2.4, which takes the pusher from -2 to 0.4. The gap to the box
    // is 1, so contact comes after about 25 frames.
    pusher->transform().SetPosition(Pos(pusher) + Vec3{0.04f, 0, 0});
    world.StepFrames(1);
  }
  // The pusher's front face is at x = 0.9; the box went ahead of it, not through it.
  EXPECT_NEAR(Pos(pusher).x, 0.4f, 1e-4f);
  EXPECT_GT(Pos(box).x, 1.3f);
  // Moving 0.04 per step of 1/60 s makes 2.4 units/s. A kinematic body gets its velocity from such
  // moves, while a dynamic one, as in the teleport test, keeps its own.
  EXPECT_GT(Body(pusher).velocity().x, 2.0f);  // the velocity of its motion
  EXPECT_NEAR(Pos(pusher).y, 0.5f, 1e-5f);     // nothing moves a kinematic body
}

TEST_F(RigidbodyTest, KinematicCanBeSwitchedAtRunTime) {
  GameObject* box = DynamicBox("Box", {0, 10, 0});
  Rigidbody& rb = Body(box);
  // Lets the body gather speed first, so that stopping it and later starting from rest both mean
  // something.
  world.StepFrames(30);
  ASSERT_LT(Pos(box).y, 10.0f);
  rb.SetIsKinematic(true);
  float held = Pos(box).y;
  world.StepFrames(30);
  EXPECT_FLOAT_EQ(Pos(box).y, held);
  rb.SetIsKinematic(false);
  EXPECT_EQ(rb.velocity(), Vec3::Zero());  // starts at rest
  world.StepFrames(1);
  // One step of gravity from rest gives -9.81 / 60, about -0.16. Speed left from the first fall
  // would be far larger.
  EXPECT_NEAR(rb.velocity().y, -9.81f * PhysicsWorld::FIXED_STEP, 1e-4f);
}

TEST_F(RigidbodyTest, GravityIsPerBody) {
  GameObject* floating = DynamicBox("Floating", {0, 5, 0});
  GameObject* falling = DynamicBox("Falling", {3, 5, 0});
  Body(floating).SetUseGravity(false);
  world.StepFrames(30);
  EXPECT_FLOAT_EQ(Pos(floating).y, 5.0f);
  EXPECT_LT(Pos(falling).y, 4.0f);
  // The body has hung still for 30 frames and must start falling when gravity comes back, without
  // a force or a wake call.
  Body(floating).SetUseGravity(true);
  world.StepFrames(30);
  EXPECT_LT(Pos(floating).y, 4.0f);
}

struct ForceCase {
  ForceMode mode;
  float expectedDeltaV;  // of a 2 kg body pushed with 6 along x, after one step
};

class ForceTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

// The same push of 6 on a mass of 2 tells the modes apart. Force gives 6 / 2 * DT = 0.05 and
// Acceleration leaves out the mass: 6 * DT = 0.1. Impulse leaves out the time: 6 / 2 = 3.
// VelocityChange leaves out both: 6.
TEST_P(ForceTest, ForceModesChangeVelocityAsDocumented) {
  GameObject* box = DynamicBox("Box", {0, 5, 0});
  Rigidbody& rb = Body(box);
  rb.SetUseGravity(false);
  rb.SetMass(2);
  rb.AddForce({6, 0, 0}, GetParam().mode);
  world.StepFrames(1);
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedDeltaV, 1e-4f);
  world.StepFrames(1);  // forces last one step, impulses are not repeated
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedDeltaV, 1e-4f);
}

constexpr float DT = PhysicsWorld::FIXED_STEP;
INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 3 * DT},
                                           ForceCase{ForceMode::Acceleration, 6 * DT},
                                           ForceCase{ForceMode::Impulse, 3},
                                           ForceCase{ForceMode::VelocityChange, 6}));

TEST_F(RigidbodyTest, SleepWakeAndForcesWake) {
  Floor();
  GameObject* box = DynamicBox("Box", {0, 0.5f, 0});
  Rigidbody& rb = Body(box);
  // Five frames are well under half a second, so the body can't have fallen asleep by itself yet.
  world.StepFrames(5);
  EXPECT_FALSE(rb.IsSleeping());
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  world.StepFrames(5);
  EXPECT_TRUE(rb.IsSleeping());
  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
  rb.Sleep();
  // The force must wake the body at once, before any step, and must still be there to act in the
  // step that follows.
  rb.AddForce({0, 500, 0});
  EXPECT_FALSE(rb.IsSleeping());
  world.StepFrames(1);
  EXPECT_GT(rb.velocity().y, 1.0f);
}

// A body at rest sleeps once it has been calm for half a second, not before.
TEST_F(RigidbodyTest, ABodyAtRestFallsAsleepAfterHalfASecond) {
  Floor();
  // Placed exactly at its resting height, so there is no fall or bounce before the calm time
  // starts to count.
  Rigidbody& rb = Body(DynamicBox("Box", {0, 0.5f, 0}));
  int frames = 0;
  // The limit of 240 frames makes a body that stays awake fail the checks below instead of looping
  // forever.
  while (!rb.IsSleeping() && frames < 240) {
    world.StepFrames(1);
    ++frames;
  }
  // Half a second is 30 steps; the range allows for a few steps of settling and for how the calm
  // time is counted.
  EXPECT_GE(frames, 28);
  EXPECT_LE(frames, 34);
}

TEST_F(RigidbodyTest, SettingsAndVelocitySurviveDeactivationAndCloning) {
  GameObject* box = DynamicBox("Box", {0, 5, 0});
  Rigidbody& rb = Body(box);
  rb.SetUseGravity(false);
  rb.SetDrag(0);
  rb.SetVelocity({1, 0, 0});
  box->SetActive(false);
  // Velocity must stay readable while the object is inactive and is not being simulated.
  EXPECT_EQ(rb.velocity(), (Vec3{1, 0, 0}));
  world.StepFrames(10);
  EXPECT_FLOAT_EQ(Pos(box).x, 0.0f);  // inactive: not simulated
  box->SetActive(true);
  world.StepFrames(1);
  // One step at speed 1 moves it by DT. The ten frames spent inactive are not made up for.
  EXPECT_NEAR(Pos(box).x, DT, 1e-5f);

  // The original is moving when it is copied, so both its settings and its current velocity must
  // reach the copy.
  GameObject* copy = scene().Instantiate(*box);
  Rigidbody& rc = Body(copy);
  EXPECT_FALSE(rc.useGravity());
  EXPECT_EQ(rc.velocity(), (Vec3{1, 0, 0}));
  // Lifts the copy 3 units, since two boxes in the same place would push each other apart and
  // spoil the comparison.
  copy->transform().SetPosition(Pos(box) + Vec3{0, 3, 0});
  world.StepFrames(1);
  EXPECT_NEAR(Pos(copy).x - Pos(box).x, 0.0f, 1e-5f);  // the copy moves on its own body
  EXPECT_EQ(physics().stats().dynamicBodies, 2);
}

struct StepCase {
  float frameSeconds;
  int frames;
  int expectedSteps;
};

class FixedStepTest : public PhysicsFixture, public ::testing::WithParamInterface<StepCase> {};

// Whole 1/60 s steps from the accumulated frame time, at most four per frame.
TEST_P(FixedStepTest, FrameTimeIsCutIntoWholeFixedSteps) {
  DynamicBox("Box", {0, 5, 0});
  const StepCase& c = GetParam();
  // The steps are counted as a difference, so whatever the counter held before doesn't matter.
  int before = physics().stepCount();
  // Calls the scene's frame directly to choose its length, where the other tests go through the
  // world's stepping helpers.
  for (int i = 0; i < c.frames; ++i) scene().Frame(c.frameSeconds);
  EXPECT_EQ(physics().stepCount() - before, c.expectedSteps);
}

// Frames of 1/30 s take two steps each, and at 1/120 s a step comes every second frame. Three
// frames of a whole second would need 180 steps, but the limit of four per frame leaves 12.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{1.0f / 60, 60, 60}, StepCase{1.0f / 30, 30, 60},
                                           StepCase{1.0f / 120, 120, 60},
                                           StepCase{1.0f / 144, 144, 60}, StepCase{1.0f, 3, 12}));

// The same scene stepped twice gives the same poses to the bit.
TEST(PhysicsDeterminism, SameSceneSameResults) {
  // Each run builds its own world and mesh, so the second can't inherit anything from the first.
  auto run = [] {
    testing_support::HeadlessWorld w;
    Scene& s = w.scene();
    GameObject* floor = s.CreateGameObject("Floor");
    floor->transform().SetPosition({0, -1, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 2, 20});
    auto mesh = ConvexMesh::Create(CylinderCloud(1, 0.4f));
    std::vector<GameObject*> bodies;
    // Cylinders 1 across are placed 0.3 apart or less sideways and turned by different angles, so
    // they collide and pile up. That gives many contacts, where a change in solving order would
    // show.
    for (int i = 0; i < 24; ++i) {
      GameObject* go = s.CreateGameObject("B");
      go->transform().SetPosition({(i % 4) * 0.3f - 0.5f, 1 + i * 0.5f, (i % 3) * 0.25f});
      go->transform().SetEulerAngles({i * 17.0f, i * 31.0f, 0});
      go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
      go->AddComponent<Rigidbody>();
      bodies.push_back(go);
    }
    w.StepFrames(150);
    std::vector<float> out;
    for (GameObject* go : bodies) {
      Vec3 p = go->transform().position();
      Quat q = go->transform().rotation();
      // Seven numbers per body, in creation order, make 168 values for the 24 bodies.
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  // Compares the floats with plain equality and no tolerance, so even a tiny rounding difference
  // fails.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace physics_test
