/*
 * Builds convex hulls from point clouds and checks them in two ways: as plain data, and as bodies
 * in a stepped world. The data tests take clouds from the fixture header, simplify them, and
 * compare corner counts, centre and extent with the input. The sharing tests put hulls on objects
 * with different scales and read the physics statistics, or the resting height, after stepping.
 * Those counts are read after a step, so a scale change has had a frame to take effect.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>

namespace physics_test {
namespace {

struct CloudCase {
  const char* name;
  std::vector<Vec3> (*make)();
};

class ConvexMeshTest : public ::testing::TestWithParam<CloudCase> {};

// The simplified hull keeps at most the asked number of corners, all taken from the input,
// and still spans (nearly) the whole model.
TEST_P(ConvexMeshTest, SimplifiedHullUsesInputCornersAndKeepsTheExtent) {
  std::vector<Vec3> cloud = GetParam().make();
  // Without this shift the centre would lie at the origin, and a hull that forgot to subtract it
  // would still pass the corner check below.
  for (Vec3& p : cloud) p += Vec3{0.3f, -0.2f, 0.1f};  // off-centre on purpose
  for (int maxPoints : {16, 24, 32}) {
    auto mesh = ConvexMesh::Create(cloud, maxPoints);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->sourcePointCount(), cloud.size());
    EXPECT_LE(mesh->hullPoints().size(), static_cast<size_t>(maxPoints));
    EXPECT_GE(mesh->hullPoints().size(), 8u);
    Vec3 lo = cloud[0], hi = cloud[0];
    for (Vec3 p : cloud) {
      lo = Vec3::Min(lo, p);
      hi = Vec3::Max(hi, p);
    }
    Vec3 c = mesh->center();
    EXPECT_NEAR(Vec3::Distance(c, (lo + hi) * 0.5f), 0, 1e-5f);
    Vec3 hlo = mesh->hullPoints()[0], hhi = hlo;
    for (Vec3 p : mesh->hullPoints()) {
      // Hull corners are stored relative to the mesh's centre, so c is added back before looking
      // for the matching input point.
      bool fromInput = std::any_of(cloud.begin(), cloud.end(),
                                   [&](Vec3 q) { return Vec3::Distance(p + c, q) < 1e-5f; });
      EXPECT_TRUE(fromInput) << p.x << " " << p.y << " " << p.z;
      hlo = Vec3::Min(hlo, p);
      hhi = Vec3::Max(hhi, p);
    }
    Vec3 size = hi - lo, hsize = hhi - hlo;
    // The extent is checked per axis, so a thin side can't hide behind a wide one: the cylinder is
    // 0.4 high and its hull must span more than 0.36.
    for (int a = 0; a < 3; ++a)
      EXPECT_GT(hsize[a], size[a] * 0.9f) << GetParam().name << " axis " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clouds, ConvexMeshTest,
    ::testing::Values(CloudCase{"RoundedBox", [] { return RoundedBoxCloud(1.2f, 7); }},
                      CloudCase{"Cylinder", [] { return CylinderCloud(1.2f, 0.4f, 24); }},
                      CloudCase{"Ball", [] { return BallCloud(1.0f, 8, 14); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexMeshEdges, DegenerateInputsStillMakeAShape) {
  // An empty cloud is the input here that gives no mesh; flat and single-point clouds below still
  // give one.
  EXPECT_EQ(ConvexMesh::Create({}), nullptr);
  // A 5 x 5 grid in the plane y = 0, 0.4 on a side, so it has no volume.
  std::vector<Vec3> flat;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) flat.push_back({i * 0.1f, 0, j * 0.1f});
  auto square = ConvexMesh::Create(flat, 24);
  ASSERT_TRUE(square);
  EXPECT_GE(square->hullPoints().size(), 4u);
  EXPECT_LE(square->hullPoints().size(), 24u);
  for (Vec3 p : square->hullPoints()) EXPECT_EQ(p.y, 0.0f);  // not padded into a box
  // Ten equal points collapse into one corner. It is stored relative to the centre (1, 2, 3),
  // hence the expected zero vector.
  std::vector<Vec3> one(10, Vec3{1, 2, 3});
  auto point = ConvexMesh::Create(one);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->center(), (Vec3{1, 2, 3}));
  ASSERT_FALSE(point->hullPoints().empty());
  EXPECT_EQ(point->hullPoints(), std::vector<Vec3>{Vec3::Zero()});
}

class HullSharingTest : public PhysicsFixture {};

TEST_F(HullSharingTest, CopiesOfATemplateShareOneHullPerScale) {
  GameObject* tmpl = scene().CreateTemplate("Duck");
  // The cloud is 0.036 across, so this scale makes a piece about 1.19 wide and 0.42 high.
  tmpl->transform().SetLocalScale({33, 11.55f, 33});
  tmpl->AddComponent<MeshCollider>()->SetPoints(RoundedBoxCloud(0.036f));
  tmpl->AddComponent<Rigidbody>();
  std::vector<GameObject*> copies;
  for (int i = 0; i < 10; ++i) {
    GameObject* c = scene().Instantiate(*tmpl);
    // Two rows of five, 1.5 apart, which keeps pieces 1.19 wide from touching.
    c->transform().SetPosition({(i % 5) * 1.5f - 3, 1, (i / 5) * 1.5f});
    copies.push_back(c);
  }
  world.StepFrames(1);
  // Ten, not eleven: the template has a Rigidbody too but is not simulated.
  EXPECT_EQ(physics().stats().dynamicBodies, 10);
  EXPECT_EQ(physics().stats().sharedShapes, 1);
  EXPECT_EQ(copies[3]->GetComponent<MeshCollider>()->sharedMesh(),
            tmpl->GetComponent<MeshCollider>()->sharedMesh());

  // A held piece grows by a fifth: it gets a hull of its own size, and gives it back after.
  copies[0]->transform().SetLocalScale(Vec3{33, 11.55f, 33} * 1.2f);
  world.StepFrames(1);
  // Nine copies keep the first shape and the enlarged one needs a second.
  EXPECT_EQ(physics().stats().sharedShapes, 2);
  copies[0]->transform().SetLocalScale({33, 11.55f, 33});
  world.StepFrames(1);
  EXPECT_EQ(physics().stats().sharedShapes, 1);
}

TEST_F(HullSharingTest, TheObjectsScaleSizesTheHull) {
  Floor();
  auto mesh = ConvexMesh::Create(RoundedBoxCloud(1.0f));
  // One mesh serves both bodies. Scaled to heights of 2 and 0.5, they must rest with their centres
  // at 1.0 and 0.25.
  GameObject* tall = DynamicHull("Tall", {0, 3, 0}, mesh, {1, 2, 1});
  GameObject* flat = DynamicHull("Flat", {3, 3, 0}, mesh, {2, 0.5f, 2});
  world.AdvanceSeconds(3);
  // Resting on their faces; the hull margin adds a couple of hundredths.
  EXPECT_NEAR(Pos(tall).y, 1.0f, 0.04f);
  EXPECT_NEAR(Pos(flat).y, 0.25f, 0.04f);
}

}  // namespace
}  // namespace physics_test
