#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class PileTest : public PhysicsFixture {};

// Pieces of the game's size (about 1.2 across) dropped like the game drops them:
// two a frame at random places, 3 units/s downward from a unit above the pile.
TEST_F(PileTest, ASettledPileFallsAsleepAndNothingLeavesTheWalls) {
  constexpr int COUNT = 110;
  constexpr float WIDTH = 10, DEPTH = 18;
  Floor();
  Walls(WIDTH, DEPTH);
  // The models are tiny and squashed; the pieces' scale makes them game-sized.
  const Vec3 scale{33, 11.55f, 33};
  auto model = [&](std::vector<Vec3> cloud) {
    for (Vec3& p : cloud) p = {p.x / scale.x, p.y / scale.y, p.z / scale.z};
    return ConvexMesh::Create(cloud);
  };
  std::vector<std::shared_ptr<const ConvexMesh>> meshes{
      model(RoundedBoxCloud(1.1f)), model(CylinderCloud(1.2f, 0.8f)), model(BallCloud(1.1f))};
  RandomGenerator rng(7);
  std::vector<GameObject*> pieces;
  float top = 0;
  for (int i = 0; i < COUNT; ++i) {
    GameObject* go = DynamicHull("Piece" + std::to_string(i),
                                 {rng.Range(-3.5f, 3.5f), top + 1, rng.Range(-7.0f, 7.0f)},
                                 meshes[static_cast<size_t>(i) % meshes.size()], scale);
    go->transform().SetEulerAngles({0, static_cast<float>(rng.Range(-180, 180)), 0});
    go->SetLayer(9);
    Rigidbody& rb = Body(go);
    rb.SetDrag(1);
    rb.SetAngularDrag(10);
    rb.SetVelocity({0, -3, 0});
    pieces.push_back(go);
    if (i % 2 == 1) world.StepFrames(1);
    for (GameObject* p : pieces) top = std::max(top, Pos(p).y);
  }
  int frames = 0;
  while (physics().stats().awakeBodies > 0 && frames < 60 * 30) {
    world.StepFrames(1);
    ++frames;
  }
  EXPECT_EQ(physics().stats().awakeBodies, 0) << "still awake after " << frames << " frames";
  for (GameObject* p : pieces) {
    Vec3 pos = Pos(p);
    EXPECT_GT(pos.y, 0.0f) << p->name();
    EXPECT_LT(std::fabs(pos.x), WIDTH / 2) << p->name();
    EXPECT_LT(std::fabs(pos.z), DEPTH / 2) << p->name();
    EXPECT_TRUE(Body(p).IsSleeping());
  }

  // A sleeping field costs nothing: steps are skipped and nothing moves, until a piece is
  // touched.
  std::vector<Vec3> before;
  for (GameObject* p : pieces) before.push_back(Pos(p));
  int idle = physics().stats().idleSteps;
  world.StepFrames(30);
  EXPECT_EQ(physics().stats().idleSteps, idle + 30);
  for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(Pos(pieces[i]), before[i]);
  Body(pieces[0]).AddForce({0, 200, 0});
  world.StepFrames(1);
  EXPECT_EQ(physics().stats().idleSteps, idle + 30);
  EXPECT_GT(Pos(pieces[0]).y, before[0].y);
}

}  // namespace
}  // namespace physics_test
