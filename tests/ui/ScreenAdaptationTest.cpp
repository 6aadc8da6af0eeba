/*
 * These tests fit a portrait UI to different screens: layout scale, safe-area panel, elements
 * moved down on cut-out devices, and the tablet check. Each one sets a screen or device profile
 * first, then adds the component under test, and reads the result from transforms, anchors or
 * logs. The fixture supplies the tagged main camera and resets the shared static ratio, so that
 * neither carries a value over from an earlier test.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "tests/engine/ui/UiTestKit.h"
#include "ui/CustomScreenScale.h"
#include "ui/SafeAreaPanel.h"
#include "ui/ScreenScale.h"
#include "ui/UIShifter.h"

using namespace engine;

namespace {

class ScreenAdaptationTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  Camera* camera = nullptr;

  void SetUp() override {
    // The ratio is static and outlives the world of a single test, so a narrow screen in one test
    // would otherwise leak into the next.
    ScreenScale::_ratioScale = 1;
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    // Three different coordinates let the tests tell which axis was written.
    cam->transform().SetPosition({1, 2, 3});
    camera = cam->AddComponent<Camera>();
  }
};

TEST_F(ScreenAdaptationTest, ScreenScaleShrinksNarrowScreensAndLowersTheCamera) {
  struct Case {
    int width, height;
    // The expected scale is width / height divided by 0.5625 (9:16), capped at 1. For 1080 x 2400
    // that is 0.45 / 0.5625 = 0.8; 1600 x 2560 gives 0.625, which is wider than 9:16 and stays at
    // 1.
    float ratio;
  } cases[] = {{1080, 1920, 1}, {1080, 2400, 0.8f}, {1600, 2560, 1}, {1536, 2048, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    UseScreen(c.width, c.height);
    // The previous case lowered this same camera, so it goes back to its start before the next
    // layout is added.
    camera->transform().SetPosition({1, 2, 3});
    GameObject* layout = scene.CreateGameObject("layout");
    layout->AddComponent<ScreenScale>();
    EXPECT_NEAR(ScreenScale::_ratioScale, c.ratio, 1e-6f);
    EXPECT_NEAR(layout->transform().localScale().x, c.ratio, 1e-6f);
    EXPECT_NEAR(layout->transform().localScale().z, c.ratio, 1e-6f);
    Vec3 p = camera->transform().position();
    // The height is replaced, not scaled from its old value of 2: a ratio of 0.8 gives 0.44.
    EXPECT_NEAR(p.y, 0.55f * c.ratio, 1e-5f);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 3);
    scene.Destroy(layout);
    world.StepFrames(1);
  }
  EXPECT_TRUE(world.logs().ContainsSubstring("ScreenScale - _ratioScale: 1"));
}

TEST_F(ScreenAdaptationTest, CustomScreenScaleLeavesTheCameraAlone) {
  UseScreen(1080, 2400);
  GameObject* layout = scene.CreateGameObject("popup layout");
  layout->AddComponent<CustomScreenScale>();
  EXPECT_NEAR(layout->transform().localScale().y, 0.8f, 1e-6f);
  EXPECT_EQ(camera->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_TRUE(world.logs().Contains("ScreenScale - _ratioScale: 0.8"));
  // The derived component registers itself as the ScreenScale instance, so it is found through
  // either type.
  EXPECT_EQ(ScreenScale::instance(), layout->GetComponent<ScreenScale>());
}

// A window resized while a level plays: the layouts fit the new screen in the next frame.
TEST_F(ScreenAdaptationTest, LayoutsFitAgainWhenTheScreenChangesSize) {
  UseScreen(1080, 1920);
  GameObject* layout = scene.CreateGameObject("hud");
  layout->AddComponent<CustomScreenScale>();
  world.StepFrames(1);
  EXPECT_NEAR(layout->transform().localScale().x, 1, 1e-6f);
  // Dropping the start-up message makes the next check cover the five idle frames alone.
  world.logs().Clear();
  world.StepFrames(5);
  EXPECT_FALSE(world.logs().ContainsSubstring("ScreenScale")) << "nothing to fit again";
  scene.display().Resize(823, 1920);  // 9:21
  world.StepFrames(1);
  EXPECT_NEAR(layout->transform().localScale().x, (823.0f / 1920) / 0.5625f, 1e-5f);
  // 0.75 / 0.5625 is above 1, so the scale returns to 1. It is worked out from the screen and not
  // multiplied onto the 0.76 of the step before.
  scene.display().Resize(1440, 1920);
  world.StepFrames(1);
  EXPECT_NEAR(layout->transform().localScale().x, 1, 1e-6f);
  EXPECT_EQ(camera->transform().position(), (Vec3{1, 2, 3})) << "CustomScreenScale leaves the camera";
}

TEST_F(ScreenAdaptationTest, SafeAreaPanelCoversTheNotchProfilesSafeArea) {
  UseDevice("notch");
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel =
      MakeRect("safe", &canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->gameObject().AddComponent<SafeAreaPanel>();
  Rect safe = scene.display().safeArea();
  Rect r = panel->worldRect();
  EXPECT_NEAR(r.y, safe.y, 0.01f);
  EXPECT_NEAR(r.yMax(), safe.yMax(), 0.01f);
  EXPECT_NEAR(r.width, 1080, 0.01f);
}

TEST_F(ScreenAdaptationTest, ASafeAreaThatIsTheWholeScreenLeavesTheAnchorsAlone) {
  UseDevice("phone");
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeRect("safe", &canvas->gameObject(), {0.05f, 0.1f}, {0.95f, 0.9f},
                                  {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* holder = scene.CreateGameObject("holder", &canvas->transform());
  // The holder sleeps until m_panel is set, so the component already has its target when it wakes.
  holder->SetActive(false);
  holder->AddComponent<RectTransform>();
  auto* sa = holder->AddComponent<SafeAreaPanel>();
  sa->m_panel = panel;
  holder->SetActive(true);
  EXPECT_EQ(panel->anchorMin(), (Vec2{0.05f, 0.1f}));
  EXPECT_EQ(panel->anchorMax(), (Vec2{0.95f, 0.9f}));
}

TEST_F(ScreenAdaptationTest, UIShifterMovesElementsFurtherDownOnCutOutDevices) {
  struct Case {
    const char* device;
    // Each element starts at y = 50 and moves down by 100 with a cut-out or by 20 without, which
    // gives -50 or 30.
    float y;
  } cases[] = {{"notch", -100 + 50}, {"phone", -20 + 50}, {"tablet", -20 + 50}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.device);
    UseDevice(c.device);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* bar =
        MakeRect("bar", &canvas->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, 100});
    auto* shifter = canvas->gameObject().AddComponent<UIShifter>();
    // The list is filled after the component is added, so the shift has to happen in the frame
    // that follows.
    shifter->uiNeedShift = {bar};
    world.StepFrames(1);
    EXPECT_EQ(bar->anchoredPosition().y, c.y);
    scene.Destroy(&canvas->gameObject());
    world.StepFrames(1);
  }
}

TEST_F(ScreenAdaptationTest, TabletTestUsesTheShorterSideAndTheDiagonal) {
  UseDevice("tablet");
  EXPECT_TRUE(ScreenScale::IsTablet());
  UseDevice("phone");
  EXPECT_FALSE(ScreenScale::IsTablet());
  UseScreen(600, 1024);
  EXPECT_FALSE(ScreenScale::IsTablet());
}

}  // namespace
