/*
 * Checks how Mesh::Create completes and filters raw data, and which way the faces of meshes and
 * primitives point. Orientation is tested through cross products of triangle edges, so swapping
 * two indices of a triangle would fail.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <cmath>

using namespace engine;

namespace {

TEST(Mesh, FillsWhatTheLoaderLeftOutAndDropsBrokenTriangles) {
  MeshData d;
  // No valid triangle uses the fourth vertex, yet it is kept: it gets a normal and widens the
  // bounds.
  d.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};
  d.indices = {0, 1, 2, 0, 1, 9};  // the second triangle points past the vertices
  auto m = Mesh::Create(d);
  EXPECT_EQ(m->triangleCount(), 1u);
  EXPECT_EQ(m->drawVertexCount(), 3u);
  ASSERT_EQ(m->data().normals.size(), 4u);
  EXPECT_NEAR(m->data().normals[0].y, 1, 1e-6) << "wound so that the face points up";
  EXPECT_EQ(m->data().colours[0], Color::White());
  EXPECT_EQ(m->boundsMax(), (Vec3{5, 5, 5}));
  // The bounds run from 0 to 5 on each axis, so half the diagonal is 2.5 times the root of 3.
  EXPECT_NEAR(m->boundsRadius(), std::sqrt(3.0f) * 2.5f, 1e-4);

  MeshData list;  // no indices: a plain triangle list
  list.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}};
  // Three of the four positions form a triangle; the leftover one is ignored.
  EXPECT_EQ(Mesh::Create(list)->triangleCount(), 1u);
  EXPECT_NE(Mesh::Create(list)->id(), Mesh::Create(list)->id());
}

TEST(Mesh, SmoothNormalsJoinTheFacesMeetingAtAPoint) {
  auto box = Mesh::Create(Primitives::Box({2, 2, 2}, Color::White()));
  const MeshData& d = box->data();
  for (size_t i = 0; i < d.positions.size(); ++i) {
    Vec3 corner = d.positions[i].Normalized();
    Vec3 n = box->smoothNormals()[i];
    EXPECT_NEAR(n.Length(), 1, 1e-5);
    // At a corner the hull is pushed out diagonally, away from the centre.
    EXPECT_GT(Vec3::Dot(n, corner), 0.8f) << i;
  }
}

TEST(Primitives, ShapesFaceOutwards) {
  MeshData shapes[] = {
      Primitives::Box({1, 2, 3}, Color::White()), Primitives::Sphere({1, 1, 1}, 10, 6, Color::White()),
      Primitives::Cylinder(1, 0.5f, 2, 8, Color::White()), Primitives::Cylinder(1, 0, 2, 8, Color::White())};
  for (const MeshData& m : shapes) {
    ASSERT_GT(m.indices.size(), 0u);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
           c = m.positions[m.indices[t + 2]];
      Vec3 n = Vec3::Cross(b - a, c - a);
      // These shapes surround the origin, so a triangle's centroid serves as its outward
      // direction.
      EXPECT_GE(Vec3::Dot(n, (a + b + c) / 3.0f), -1e-5f) << m.name << " triangle " << t / 3;
      // Being strict, this also rejects triangles without area, such as might arise at the tip of
      // the cylinder with a zero radius.
      EXPECT_GT(Vec3::Dot(n, m.normals[m.indices[t]]), 0) << m.name;
    }
  }
  MeshData floor = Primitives::GradientPlane(10, 20, 4, 8, Color::White(), Color::Black());
  // 4 x 8 cells of two triangles with three indices each.
  EXPECT_EQ(floor.indices.size(), 4u * 8 * 2 * 3);
  for (const Vec3& n : floor.normals) EXPECT_NEAR(n.y, 1, 1e-6);
  EXPECT_LT(floor.colours.front().r, 0.01f) << "the corner has the edge colour";
}

}  // namespace
