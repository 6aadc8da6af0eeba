/*
 * Checks how canvas scaling and anchored rectangles turn UI units into screen pixels. Expected
 * rectangles are worked out by hand from anchors, pivot, position and size against a 1080x1920
 * reference, then multiplied by the canvas scale. A test builds a small tree with the UiWorld
 * helpers, picks a screen with UseDevice or UseScreen, which also redo the layout, and reads
 * worldRect() in pixels with y pointing up. Tests that pick no screen count on starting at
 * 1080x1920, where one unit is one pixel. The later ones go the other way, from screen or world
 * points into UI space.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiGeometry.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;

namespace {

// The default tolerance of a hundredth of a pixel absorbs float rounding from scales such as 4/3.
void ExpectRect(Rect actual, Rect expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class LayoutTest : public ::testing::Test, public ui_test::UiWorld {};

// The height stays at 1920 units and the width gives way: 1080x2400 has a scale of 2400 / 1920 =
// 1.25 and a width of 1080 / 1.25 = 864 units.
TEST_F(LayoutTest, RootCanvasKeepsTheReferenceHeightOnEveryScreen) {
  struct Case {
    int width, height;
    float scale, canvasWidth;
  } cases[] = {
      {1080, 1920, 1, 1080},
      {1080, 2400, 1.25f, 864},
      {1080, 2340, 2340 / 1920.0f, 1080 / (2340 / 1920.0f)},
      {1600, 2560, 4 / 3.0f, 1200},
      {540, 960, 0.5f, 1080},
  };
  Canvas* canvas = MakeCanvas("Canvas");
  for (auto& c : cases) {
    UseScreen(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->rectTransform().size().x, c.canvasWidth, 0.01f);
    EXPECT_NEAR(canvas->rectTransform().size().y, 1920, 0.01f);
    ExpectRect(canvas->rectTransform().worldRect(), {0, 0, float(c.width), float(c.height)});
  }
}

TEST_F(LayoutTest, MatchFactorBlendsWidthAndHeightLogarithmically) {
  EXPECT_NEAR(Canvas::ScaleFactorFor({1080, 2400}, {1080, 1920}, 0), 1, 1e-5f);
  EXPECT_NEAR(Canvas::ScaleFactorFor({1080, 2400}, {1080, 1920}, 1), 1.25f, 1e-5f);
  // The width ratio is 2 and the height ratio 1, so the logarithmic middle is 2^0.5 * 1^0.5 =
  // 1.414; a plain average would give 1.5.
  EXPECT_NEAR(Canvas::ScaleFactorFor({2160, 1920}, {1080, 1920}, 0.5f), std::sqrt(2.0f), 1e-5f);
}

TEST_F(LayoutTest, AnchorsPivotPositionAndSizePlaceElementsOnEachDevice) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = &canvas->gameObject();
  // Top-right corner badge, a bottom strip stretched across, a centred dialog.
  RectTransform* badge = MakeRect("badge", root, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
  // With split anchors the size is added to the anchor span: 1080 - 100 = 980 units on the phone,
  // and the centred pivot leaves 50 at either side.
  RectTransform* strip = MakeRect("strip", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 150});
  RectTransform* dialog =
      MakeRect("dialog", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {800, 600});
  struct Case {
    const char* device;
    Rect badge, strip, dialog;
  } cases[] = {
      {"phone", {860, 1790, 200, 100}, {50, 40, 980, 150}, {140, 760, 800, 600}},
      // 4/3 pixels per unit, 1200 units across.
      {"tablet",
       {980 * 4 / 3.f, 1790 * 4 / 3.f, 800 / 3.f, 400 / 3.f},
       {200 / 3.f, 160 / 3.f, 4400 / 3.f, 200},
       {800 / 3.f, 760 * 4 / 3.f, 3200 / 3.f, 800}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.device);
    UseDevice(c.device);
    // On the tablet the badge's right edge is at 1200 - 20 = 1180 units and its left at 980, which
    // the scale turns into 980 * 4/3 pixels.
    ExpectRect(badge->worldRect(), c.badge);
    ExpectRect(strip->worldRect(), c.strip);
    ExpectRect(dialog->worldRect(), c.dialog);
  }
  // The element's own rectangle is relative to its pivot.
  ExpectRect(badge->rect(), {-200, -100, 200, 100});
  ExpectRect(strip->rect(), {-550, 0, 1100, 150});  // tablet: 1200 units - 100
}

TEST_F(LayoutTest, NestedElementsFollowTheirParentsSizeAndPivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeRect("panel", &canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0, 0}, {-400, -300}, {800, 600});
  RectTransform* fill =
      MakeRect("fill", &panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  RectTransform* dot =
      MakeRect("dot", &fill->gameObject(), {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  // The panel's lower left corner is (540 - 400, 960 - 300) = (140, 660); the fill's -40 is split
  // into an inset of 20 at each side.
  ExpectRect(fill->worldRect(), {160, 680, 760, 560});
  ExpectRect(dot->worldRect(), {915, 675, 10, 10});
  // Growing the panel re-places the children at once.
  panel->SetSizeDelta({1000, 600});
  // The panel's pivot is its lower left corner, so the extra 200 units go to the right and the
  // left edge stays.
  ExpectRect(fill->worldRect(), {160, 680, 960, 560});
  ExpectRect(dot->worldRect(), {1115, 675, 10, 10});
  // Scale and rotation of a parent carry into the corners (a quarter turn).
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  // Scaling works about the pivot at (140, 660), so the inset of 20 shrinks to 10.
  ExpectRect(fill->worldRect(), {150, 670, 480, 280});
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  // The turn sends an offset (x, y) from the pivot to (-y, x): the fill's y span of 10 to 290
  // becomes x from 140 - 290, and width and height swap.
  ExpectRect(fill->worldRect(), {140 - 290, 660 + 10, 280, 480});
}

TEST_F(LayoutTest, SettingAnchorsKeepsTheAnchoredPositionAndOffsetsMoveEdges) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* rt =
      MakeRect("r", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
  ExpectRect(rt->worldRect(), {10, 20, 100, 50});
  rt->SetAnchors({1, 1}, {1, 1});
  // The offset (10, 20) now counts from the corner (1080, 1920), which puts the rectangle off the
  // screen.
  ExpectRect(rt->worldRect(), {1090, 1940, 100, 50});
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // The size is what the offsets leave over: 1080 - 10 - 30 = 1040 and 1920 - 20 - 40 = 1860.
  ExpectRect(rt->worldRect(), {10, 20, 1040, 1860});
  EXPECT_EQ(rt->offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vec2{-30, -40}));
  // This takes the whole width, not a difference from the 1080 units between the anchors.
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500);
  EXPECT_NEAR(rt->size().x, 500, 1e-3f);
}

TEST_F(LayoutTest, ShiftingBothAnchorsByOneMovesAPanelByAWholeParentWidth) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel =
      MakeRect("panel", &canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UseDevice("tablet");
  Rect rest = panel->worldRect();
  // The anchors stay one parent width apart, so the size holds and the panel moves by the tablet's
  // 1600 pixels.
  panel->SetAnchors({-1, 0}, {0, 1});
  ExpectRect(panel->worldRect(), {rest.x - 1600, rest.y, rest.width, rest.height});
  panel->SetAnchors({0, 1}, {1, 2});
  ExpectRect(panel->worldRect(), {rest.x, rest.y + 2560, rest.width, rest.height});
}

TEST_F(LayoutTest, WritesToTheTransformAreReadBackAsAnchoredPosition) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* a =
      MakeRect("a", &canvas->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {50, 50});
  RectTransform* b =
      MakeRect("b", &canvas->gameObject(), {1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {50, 50});
  // A world move (flying coins do this) and a local one.
  a->transform().SetPosition({300, 1500, 0});
  // The anchor is the canvas's top left corner (0, 1920), hence 1500 - 1920 = -420.
  EXPECT_EQ(a->anchoredPosition(), (Vec2{300, -420}));
  a->transform().SetLocalPosition({0, 0, 0});
  // Local zero is the parent's pivot, the canvas centre (540, 960), not the anchor.
  EXPECT_EQ(a->anchoredPosition(), (Vec2{540, -960}));
  // Re-parenting keeps the world position; the anchored position is read in the new parent.
  b->transform().SetParent(&a->transform(), true);
  ExpectRect(b->worldRect(), {955, 75, 50, 50});
  // The anchor is now the lower right corner of the new parent, (565, 935), while the centre is
  // still at (980, 100), so the result is (415, -835).
  EXPECT_EQ(b->anchoredPosition(), (Vec2{955 + 25 - 540 - 25, 75 + 25 - 960 + 25}));
}

TEST_F(LayoutTest, AScreenChangeRelaysTheCanvasOutByTheNextFrame) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* r =
      MakeRect("r", &canvas->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  // No EnsureLayout follows this call, so the frame step itself has to pick up the new size; at a
  // scale of 0.5 the 100 units become 50 pixels.
  scene.display().Resize(540, 960);
  world.StepFrames(1);
  ExpectRect(r->worldRect(), {490, 910, 50, 50});
}

TEST_F(LayoutTest, SafeAreaAnchorsCoverTheNotchProfilesSafeArea) {
  UseDevice("notch");
  Canvas* canvas = MakeCanvas("Canvas");
  Rect safe = scene.display().safeArea();
  // The anchors are fractions of the canvas's pixel rectangle, so they do not depend on the scale:
  // 63 of 2340 pixels gives about 0.027.
  auto [min, max] = UiGeometry::SafeAreaAnchors(canvas->pixelRect(), safe);
  RectTransform* panel =
      MakeRect("safe", &canvas->gameObject(), min, max, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ExpectRect(panel->worldRect(), safe, 0.05f);
  EXPECT_NEAR(min.y, 63 / 2340.0f, 1e-6f);
  EXPECT_NEAR(max.y, (2340 - 110) / 2340.0f, 1e-6f);
}

TEST_F(LayoutTest, ScreenPointsConvertIntoAnElementsOwnSpace) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* r =
      MakeRect("r", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 300});
  UseDevice("tablet");
  Vec2 local;
  ASSERT_TRUE(UiGeometry::ScreenPointToLocalPointInRectangle(
      *r, {100 * 4 / 3.f + 40, 200 * 4 / 3.f + 80}, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, 60, 1e-3f);
  // The left edge lies at 100 * 4/3 = 133.3 pixels, so 150 is inside and 120 is not.
  EXPECT_TRUE(r->ContainsScreenPoint({150, 300}));
  EXPECT_FALSE(r->ContainsScreenPoint({120, 300}));
  // A flat scale (z = 0) still converts.
  r->transform().SetLocalScale({2, 2, 0});
  // Doubled, the element is 800 pixels wide, so 500 is inside where the unscaled 400 would miss. A
  // zero z scale has no full 3D inverse, so the conversion must manage without one.
  EXPECT_TRUE(r->ContainsScreenPoint({100 * 4 / 3.f + 500, 200 * 4 / 3.f + 500}));
}

TEST_F(LayoutTest, WorldPointsLandOnTheCanvasWhereTheCameraShowsThem) {
  GameObject* camObject = scene.CreateGameObject("Main Camera");
  camObject->transform().SetPosition({0, 10, 0});
  // Turned 90 degrees about x, the camera looks straight down, which puts the world origin in the
  // middle of its view.
  camObject->transform().SetEulerAngles({90, 0, 0});
  auto* cam = camObject->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* star =
      MakeRect("star", &canvas->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    UseDevice(device);
    Vec2 centre = UiGeometry::WorldToCanvasPosition(*cam, {0, 0, 0});
    EXPECT_NEAR(centre.x, scene.display().width() / 2.0f, 0.01f);
    EXPECT_NEAR(centre.y, scene.display().height() / 2.0f, 0.01f);
    // Up the screen is world +z: a point ahead lands higher on the canvas.
    Vec2 ahead = UiGeometry::WorldToCanvasPosition(*cam, {0, 0, 2});
    EXPECT_GT(ahead.y, centre.y);
    // The canvas position is in the same pixels as UI world positions, so it can be set directly,
    // and the centred pivot puts the star's middle there.
    star->transform().SetPosition({ahead.x, ahead.y, 0});
    EXPECT_NEAR(star->worldRect().center().x, ahead.x, 0.01f);
    EXPECT_NEAR(star->worldRect().center().y, ahead.y, 0.01f);
  }
}

}  // namespace
