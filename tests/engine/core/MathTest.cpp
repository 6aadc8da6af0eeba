/*
 * Checks rotations, matrices and angle helpers against values worked out by hand, with angles in
 * degrees. Vectors are compared component by component within a tolerance, because the
 * trigonometry is not exact in float.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

namespace {

void ExpectVecNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenY) {
  // 90 about y turns +z into +x; 90 about x turns +y into +z; 90 about z turns +x into +y.
  ExpectVecNear(Quat::Euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
  ExpectVecNear(Quat::Euler(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1});
  ExpectVecNear(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
  // Z first, then X, then Y.
  Quat q = Quat::Euler(90, 90, 0);
  // The right factor acts first: +y turns about x into +z, then about y into +x. In the other
  // order +y would end up at +z.
  Quat manual = Quat::AngleAxis(90, {0, 1, 0}) * Quat::AngleAxis(90, {1, 0, 0});
  ExpectVecNear(q * Vec3{0, 1, 0}, manual * Vec3{0, 1, 0});
}

TEST(Math, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vec3 in, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},        {{0, 45, 0}, {0, 45, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{30, 200, 10}, {30, 200, 10}}, {{-20, 10, 300}, {340, 10, 300}}, {{0, 360, 0}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    // The difference is a plain one, not an angular one: 359.999 where 0 is expected would fail.
    ExpectVecNear(e, c.expected, 2e-3f);
  }
}

TEST(Math, TrsMatrixAndInverseAgree) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
  Vec3 p{0.5f, -1, 2};
  ExpectVecNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  // Scale and rotation leave the origin in place, so only the translation shows.
  ExpectVecNear(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
}

TEST(Math, MathfHelpers) {
  // The shortest signed way: from 350 to 10 is +20 across zero, not -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
}

}  // namespace
