#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// A camera 15 units above the floor looking straight down, 60 degrees of
// vertical field of view: the floor is seen 15 * tan(30) = 8.660254 units up
// and down from the centre, and aspect times that to each side.
class CameraTest : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::HeadlessWorld world;
  Camera* cam = nullptr;
  float halfH = 15.0f * std::tan(30.0f * DEG2RAD);

  void SetUp() override {
    world.scene().display().Apply(*Display::FindProfile(GetParam()));
    GameObject* go = world.scene().CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 15, 0});
    go->transform().SetEulerAngles({90, 0, 0});
    cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
  }
  float Aspect() {
    auto& d = world.scene().display();
    return static_cast<float>(d.width()) / static_cast<float>(d.height());
  }
};

TEST_P(CameraTest, ScreenCornersMapToTheVisibleFloor) {
  auto& d = world.scene().display();
  float w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
  Vec3 topRight = cam->ScreenToWorldPoint({w, h, 15});
  EXPECT_NEAR(topRight.x, Aspect() * halfH, 1e-3);
  EXPECT_NEAR(topRight.y, 0, 1e-3);
  EXPECT_NEAR(topRight.z, halfH, 1e-3);
  Vec3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 15});
  EXPECT_NEAR(bottomLeft.x, -Aspect() * halfH, 1e-3);
  EXPECT_NEAR(bottomLeft.z, -halfH, 1e-3);
  Vec3 centre = cam->ScreenToWorldPoint({w / 2, h / 2, 15});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.z, 0, 1e-4);
}

TEST_P(CameraTest, WorldToScreenInvertsScreenToWorld) {
  auto& d = world.scene().display();
  Vec3 p{2.5f, 0.4f, -6.0f};
  Vec3 s = cam->WorldToScreenPoint(p);
  EXPECT_NEAR(s.z, 15 - 0.4f, 1e-4);  // distance in front of the camera
  Vec3 back = cam->ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, p.x, 1e-3);
  EXPECT_NEAR(back.y, p.y, 1e-3);
  EXPECT_NEAR(back.z, p.z, 1e-3);
  // Hand-computed: x pixel = (x / (depth * aspect * tan30) + 1) / 2 * width.
  float expectX = (2.5f / (14.6f * Aspect() * std::tan(30 * DEG2RAD)) + 1) / 2 * d.width();
  EXPECT_NEAR(s.x, expectX, 0.05);
  Vec3 v = cam->WorldToViewportPoint({0, 0, halfH});
  EXPECT_NEAR(v.x, 0.5f, 1e-5);
  EXPECT_NEAR(v.y, 1.0f, 1e-5);
}

TEST_P(CameraTest, RayThroughAScreenPointHitsTheFloorUnderIt) {
  auto& d = world.scene().display();
  Vec2 s{d.width() * 0.8f, d.height() * 0.3f};
  Ray r = cam->ScreenPointToRay(s);
  EXPECT_NEAR(r.direction.Length(), 1, 1e-5);
  EXPECT_NEAR(r.origin.y, 15 - cam->nearClipPlane, 1e-4);  // starts on the near plane
  float t = -r.origin.y / r.direction.y;
  Vec3 hit = r.GetPoint(t);
  Vec3 expected = cam->ScreenToWorldPoint({s.x, s.y, 15});
  EXPECT_NEAR(hit.x, expected.x, 1e-3);
  EXPECT_NEAR(hit.z, expected.z, 1e-3);
  EXPECT_EQ(Camera::main(), cam);
}

// A camera drawing into a part of the screen: its aspect is that part's, and screen
// points (pixels of the whole screen) map into that part.
TEST_P(CameraTest, AViewportTakesScreenPointsIntoItsPart) {
  auto& d = world.scene().display();
  float w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
  cam->rect = {0.25f, 0.5f, 0.5f, 0.25f};
  Rect px = cam->pixelRect();
  EXPECT_NEAR(px.x, 0.25f * w, 1e-3);
  EXPECT_NEAR(px.height, 0.25f * h, 1e-3);
  EXPECT_NEAR(cam->aspect(), (0.5f * w) / (0.25f * h), 1e-5);
  // The view's centre is at the viewport's centre, its top edge at the viewport's top.
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, px.center().x, 0.05);
  EXPECT_NEAR(centre.y, px.center().y, 0.05);
  Vec3 top = cam->WorldToScreenPoint({0, 0, halfH});
  EXPECT_NEAR(top.y, px.yMax(), 0.05);
  for (Vec2 s : {Vec2{px.x, px.y}, Vec2{px.xMax(), px.yMax()}, Vec2{px.x + 17, px.y + 40}}) {
    Vec3 world = cam->ScreenToWorldPoint({s.x, s.y, 15});
    Vec3 back = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, s.x, 0.05);
    EXPECT_NEAR(back.y, s.y, 0.05);
    EXPECT_NEAR(world.y, 0, 1e-3);
  }
  // A camera drawn over the 2D layer is never the main one.
  cam->drawOverUi = true;
  EXPECT_EQ(Camera::main(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CameraTest, ::testing::Values("phone", "notch"));

}  // namespace
