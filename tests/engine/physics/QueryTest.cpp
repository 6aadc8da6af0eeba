/*
 * Asks the physics world what a ray or a sphere touches, and checks the answers against a fixed
 * row of boxes above a floor. The fixture builds that row before each test and names one of its
 * layers. The tests then vary length, layer mask and trigger handling, or move and disable boxes
 * between queries. Expected distances follow from the row's geometry, so changing a box's place or
 * size in the setup means reworking the ray table and the sphere tests.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsFixture {
 protected:
  // Three unit boxes in a row along x at height 0.5, on layers 9, 10 and 9.
  void SetUp() override {
    // The floor is made before the boxes, and the overlap test relies on that order in its
    // results.
    Floor();
    for (int i = 0; i < 3; ++i) {
      // The boxes cover x from -0.5 to 0.5, 1.5 to 2.5 and 3.5 to 4.5. They share one tag, so a
      // mask that leaves out the middle one must be going by layer.
      GameObject* go = StaticBox("Box" + std::to_string(i), {i * 2.0f, 0.5f, 0}, {1, 1, 1},
                                 "Dragable", i == 1 ? 10 : 9);
      boxes.push_back(go);
    }
    // Has to run before a test builds a mask from this name, because names without a layer add
    // nothing to a mask.
    physics().SetLayerName(9, "Dragable");
  }
  std::vector<GameObject*> boxes;
};

// The table is built before a fixture exists and so before the layer has its name. The test body
// swaps this value for the real mask.
constexpr int DRAGABLE = 0x7fff0000;  // stands for the named layer in the table

struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  int mask;         // DRAGABLE: the "Dragable" layer
  int expectedBox;  // -1: no hit, -2: the floor
  // Measured in world units from the origin to the hit, and not read when no hit is expected.
  float distance;
};

// Joins the row of boxes with the table's parameter, so each ray runs against a freshly built
// scene.
class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, ClosestHitWithinLengthAndMask) {
  const RayCase& c = GetParam();
  int mask = c.mask == DRAGABLE ? physics().GetMask({"Dragable"}) : c.mask;
  RaycastHit hit;
  bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, mask);
  // A miss ends the test here, since there is no hit to compare.
  if (c.expectedBox == -1) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  if (c.expectedBox == -2)
    EXPECT_EQ(hit.gameObject->name(), "Floor");
  else
    EXPECT_EQ(hit.gameObject, boxes[static_cast<size_t>(c.expectedBox)]);
  EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
  EXPECT_EQ(hit.transform, &hit.gameObject->transform());
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  // Distance is in world units whatever the direction's length: the ray with direction (0, -7, 0)
  // must still report 9.
  Vec3 dir = c.direction.Normalized();
  Vec3 expectedPoint = c.origin + dir * c.distance;
  EXPECT_NEAR(Vec3::Distance(hit.point, expectedPoint), 0, 1e-3f);
  EXPECT_NEAR(Vec3::Dot(hit.normal, dir), -1, 1e-3f);  // head-on rays: the face looks back
}

// Box tops are at y = 1, so a ray down from 10 travels 9 and a limit of 8.9 falls short. Along the
// row, the ray from x = -5 meets box 0 at -0.5, after 4.5. At x = 5 the ray passes beside box 2,
// whose side is at 4.5, and reaches the floor after 10. From y = 25 the nearest top is 24 away,
// past the limit of 20.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"DownOntoBox0", {0, 10, 0}, {0, -1, 0}, 20, DRAGABLE, 0, 9},
        RayCase{"DownOntoLayer10Skipped", {2, 10, 0}, {0, -1, 0}, 20, DRAGABLE, -1, 0},
        RayCase{
            "DownOntoLayer10AllLayers", {2, 10, 0}, {0, -1, 0}, 20, PhysicsWorld::ALL_LAYERS, 1, 9},
        RayCase{"AlongTheRowSkipsLayer10", {-5, 0.5f, 0}, {1, 0, 0}, 20, DRAGABLE, 0, 4.5f},
        RayCase{"FromBetweenTowardsBox2", {3, 0.5f, 0}, {1, 0, 0}, 20, DRAGABLE, 2, 0.5f},
        RayCase{"TooShort", {0, 10, 0}, {0, -1, 0}, 8.9f, DRAGABLE, -1, 0},
        RayCase{"UnnormalisedDirection", {0, 10, 0}, {0, -7, 0}, 20, DRAGABLE, 0, 9},
        RayCase{"FloorOnDefaultLayer",
                {5, 10, 0},
                {0, -1, 0},
                20,
                PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                -2,
                10},
        RayCase{"BeyondTwentyUnits", {0, 25, 0}, {0, -1, 0}, 20, PhysicsWorld::ALL_LAYERS, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersInCreationOrderWithinTheMask) {
  int dragable = physics().GetMask({"Dragable"});
  // Between box 0 and box 1 (layer 10): only box 0 is in the mask.
  auto hits = physics().OverlapSphere({1, 0.5f, 0}, 0.6f, dragable);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0]->gameObject(), boxes[0]);

  // Every layer: floor, box 0, box 1 (creation order), not box 2.
  hits = physics().OverlapSphere({1, 0.5f, 0}, 0.6f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]->gameObject().name(), "Floor");
  EXPECT_EQ(&hits[1]->gameObject(), boxes[0]);
  EXPECT_EQ(&hits[2]->gameObject(), boxes[1]);

  // Radius 0.4 around a point 0.35 from box 2's face touches it; 0.45 away does not.
  EXPECT_EQ(physics().OverlapSphere({4.85f, 0.5f, 0}, 0.4f, dragable).size(), 1u);
  EXPECT_TRUE(physics().OverlapSphere({4.95f, 0.5f, 0}, 0.4f, dragable).empty());
  // A centre deep inside a box counts.
  EXPECT_EQ(physics().OverlapSphere({4, 0.5f, 0}, 0.1f, dragable).size(), 1u);
}

TEST_F(QueryTest, TriggersAreHitUnlessIgnored) {
  // Box 0 stands on the floor, so a ray from above that passes through it as a trigger must report
  // the floor instead.
  boxes[0]->GetComponent<Collider>()->SetIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({{0, 10, 0}, Vec3::Down()}, hit, 20));
  EXPECT_EQ(hit.gameObject, boxes[0]);
  ASSERT_TRUE(physics().Raycast({{0, 10, 0}, Vec3::Down()}, hit, 20, PhysicsWorld::ALL_LAYERS,
                                QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject->name(), "Floor");
  // The sphere lies inside box 0 and 0.3 clear of the floor, so the trigger is the one thing it
  // could find.
  EXPECT_EQ(physics()
                .OverlapSphere({0, 0.5f, 0}, 0.2f, PhysicsWorld::ALL_LAYERS,
                               QueryTriggerInteraction::Ignore)
                .size(),
            0u);
  // The world's setting decides for calls that don't say how to treat triggers. An explicit
  // Collide overrides it, as the last check shows.
  physics().SetQueriesHitTriggers(false);
  ASSERT_TRUE(physics().Raycast({{0, 10, 0}, Vec3::Down()}, hit, 20));
  EXPECT_EQ(hit.gameObject->name(), "Floor");
  EXPECT_EQ(physics()
                .OverlapSphere({0, 0.5f, 0}, 0.2f, PhysicsWorld::ALL_LAYERS,
                               QueryTriggerInteraction::Collide)
                .size(),
            1u);
}

TEST_F(QueryTest, QueriesSeeObjectsMovedThisFrameAndIgnoreInactiveOnes) {
  // No frame is stepped between the move and the rays, so queries must pick up the new transform
  // themselves. The second ray makes sure the old place is empty.
  boxes[0]->transform().SetPosition({0, 0.5f, 6});
  RaycastHit hit;
  ASSERT_TRUE(
      physics().Raycast({{0, 10, 6}, Vec3::Down()}, hit, 20, physics().GetMask({"Dragable"})));
  EXPECT_EQ(hit.gameObject, boxes[0]);
  EXPECT_FALSE(
      physics().Raycast({{0, 10, 0}, Vec3::Down()}, hit, 20, physics().GetMask({"Dragable"})));

  // Switching an object off and on must take its collider out of queries and put it back at once,
  // again without a step.
  boxes[2]->SetActive(false);
  EXPECT_FALSE(
      physics().Raycast({{4, 10, 0}, Vec3::Down()}, hit, 20, physics().GetMask({"Dragable"})));
  boxes[2]->SetActive(true);
  EXPECT_TRUE(
      physics().Raycast({{4, 10, 0}, Vec3::Down()}, hit, 20, physics().GetMask({"Dragable"})));
}

TEST_F(QueryTest, RaysHitFallingBodiesWhereTheyAreNow) {
  GameObject* falling = DynamicBox("Falling", {8, 6, 0});
  // The layer changes after the collider and body were added, and the masked ray below must see
  // the new one.
  falling->SetLayer(9);
  // Forty frames leave the box in mid-air, so a collider still at the starting height would give a
  // wrong hit point. The top face is 0.5 above the centre.
  world.StepFrames(40);
  RaycastHit hit;
  ASSERT_TRUE(
      physics().Raycast({{8, 10, 0}, Vec3::Down()}, hit, 20, physics().GetMask({"Dragable"})));
  EXPECT_EQ(hit.gameObject, falling);
  EXPECT_NEAR(hit.point.y, Pos(falling).y + 0.5f, 1e-3f);
}

TEST_F(QueryTest, LayerNamesAndMasks) {
  EXPECT_EQ(physics().NameToLayer("Default"), 0);
  EXPECT_EQ(physics().NameToLayer("Dragable"), 9);
  EXPECT_EQ(physics().NameToLayer("Nope"), -1);
  EXPECT_EQ(physics().LayerToName(2), "Ignore Raycast");
  // The unknown name is skipped instead of shifting by -1, so the result is 512 + 1 = 513. The
  // static call must find the name that was set on this scene's world.
  EXPECT_EQ(Physics::GetMask({"Dragable", "Default", "Nope"}), (1 << 9) | 1);
}

}  // namespace
}  // namespace physics_test
