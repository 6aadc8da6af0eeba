/*
 * Checks panel transitions, scale and fade helpers, element setters and small array and string
 * helpers. The panel tests share a fixture whose panel rests on fixed anchors: Show places it one
 * parent size to a side and brings it back, Hide moves it out the same way. Anchors are fractions
 * of the parent, so a shift of 1 is a full screen width or height. Durations are counted in frames
 * of 1/60 s, 24 for the default 0.4 s, and values are compared at half time and at the end. The
 * last test needs no panel and creates its own world partway through.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"
#include "ui/ExtensionMethods.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Failures are reported at these lines, not at the caller's, so loops that use this helper add a
// SCOPED_TRACE to tell their cases apart.
void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A panel resting on anchors (0.1, 0.2)-(0.9, 0.8) of a full-screen canvas.
class ExtensionMethodsTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  const Vec2 restMin{0.1f, 0.2f}, restMax{0.9f, 0.8f};
  Canvas* canvas = MakeCanvas("Canvas");
  // Members initialise in declaration order, so the anchors and the canvas must stay above the
  // panel. With zero position and size offsets, the panel's rectangle is exactly the area between
  // its anchors.
  RectTransform* panel =
      MakeRect("panel", &canvas->gameObject(), restMin, restMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
  int callbacks = 0;
  // Handed to transitions as their completion callback; loops set callbacks back to 0 for each
  // case so that the count belongs to one transition.
  std::function<void()> count = [this] { ++callbacks; };

  void ExpectAt(Vec2 min, Vec2 max, float tolerance = 1e-4f) {
    ExpectVec(panel->anchorMin(), min, tolerance);
    ExpectVec(panel->anchorMax(), max, tolerance);
  }
};

TEST_F(ExtensionMethodsTest, ShowSlidesInFromEachSideAndLandsOnTheRestingAnchors) {
  struct Case {
    eDirection direction;
    Vec2 shift;
  } cases[] = {{eDirection::Left, {-1, 0}},
               {eDirection::Right, {1, 0}},
               {eDirection::Top, {0, 1}},
               {eDirection::Bottom, {0, -1}}};
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    callbacks = 0;
    ExtensionMethods::Show(panel, c.direction, restMin, restMax, count);
    // Checked before any frame runs: Show itself moves the panel to its starting place, so it is
    // not seen at rest for a frame.
    ExpectAt(restMin + c.shift, restMax + c.shift);
    // OutCirc over the default 0.4 s: at half time the panel has covered OutCirc(0.5).
    world.StepFrames(12);
    // OutCirc(0.5) is the square root of 0.75, about 0.866, leaving 0.134 of the way. From the
    // left, the minimum x is then about 0.1 - 0.134 = -0.034.
    float covered = EaseValue(Ease::OutCirc, 0.5f);
    ExpectAt(restMin + c.shift * (1 - covered), restMax + c.shift * (1 - covered), 1e-3f);
    EXPECT_EQ(callbacks, 0);
    world.StepFrames(12);
    ExpectAt(restMin, restMax);
    EXPECT_EQ(callbacks, 1);
  }
  // Top starts one parent height above: the panel's screen rectangle is 1920 higher.
  ExtensionMethods::Show(panel, eDirection::Top, restMin, restMax);
  // Read without stepping a frame, so the rectangle must already follow the new anchors: 384 +
  // 1920 = 2304.
  EXPECT_NEAR(panel->worldRect().y, 0.2f * 1920 + 1920, 1e-2f);
}

TEST_F(ExtensionMethodsTest, ShowActivatesResetsScaleAndJumpsOffBeforeItsDelay) {
  // Starts switched off and at half scale, so that Show has both to put right during the call, not
  // after the delay.
  panel->gameObject().SetActive(false);
  panel->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  ExtensionMethods::Show(panel, eDirection::Top, restMin, restMax, count, nullptr, Ease::Linear,
                         0.4f, 0.5f);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(panel->transform().localScale(), (Vec3{1, 1, 1}));
  world.StepFrames(30);  // the delay: still hidden above
  ExpectAt(restMin + Vec2{0, 1}, restMax + Vec2{0, 1});
  // 12 of the 24 frames with a linear ease leave half of the shift, 0.5.
  world.StepFrames(12);
  ExpectAt(restMin + Vec2{0, 0.5f}, restMax + Vec2{0, 0.5f}, 1e-3f);
  world.StepFrames(12);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ExtensionMethodsTest, AValueThatIsNoSideShowsInPlaceAndStillCallsBack) {
  // 7 is none of the four sides tested above, so there is no shift to apply.
  auto nowhere = static_cast<eDirection>(7);
  ExtensionMethods::Show(panel, nowhere, restMin, restMax, count, nullptr, Ease::OutCirc, 0.4f,
                         0.5f);
  ExpectAt(restMin, restMax);
  // Delay and duration together are 0.9 s, or 54 frames. Even with nothing to move, the callback
  // must wait for the whole time, so frame 53 is still too early.
  world.StepFrames(53);
  EXPECT_EQ(callbacks, 0);
  world.StepFrames(1);  // 0.5 s + 0.4 s
  EXPECT_EQ(callbacks, 1);
  ExpectAt(restMin, restMax);
}

TEST_F(ExtensionMethodsTest, HideSlidesOutAndLeavesThePanelActive) {
  ExtensionMethods::Hide(panel, eDirection::Right, restMin, restMax, count);
  world.StepFrames(12);
  // InCirc: slow at first.
  float covered = EaseValue(Ease::InCirc, 0.5f);
  // InCirc(0.5) is about 0.134, so at half time the minimum x has gone from 0.1 to about 0.234.
  ExpectAt(restMin + Vec2{covered, 0}, restMax + Vec2{covered, 0}, 1e-3f);
  world.StepFrames(12);
  ExpectAt(restMin + Vec2{1, 0}, restMax + Vec2{1, 0});
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  ExtensionMethods::HideNoAnim(panel, eDirection::Bottom, restMin, restMax);
  // No frame is stepped: HideNoAnim places the panel at once.
  ExpectAt(restMin + Vec2{0, -1}, restMax + Vec2{0, -1});
}

TEST_F(ExtensionMethodsTest, AnInterruptedTransitionRestartsAndStillCallsBackOnce) {
  // The interrupted transition's callback runs when it is stopped, before the new one
  // moves the panel; each callback runs exactly once.
  struct Case {
    const char* name;
    // Takes its callback as an argument so that the loop can watch the interrupted transition
    // separately from the one that replaces it.
    std::function<void(std::function<void()>)> first;
    std::function<void()> second;
    Vec2 endShift;  // where the panel rests after the second
  } cases[] = {
      {"show, then hide",
       [&](auto cb) { ExtensionMethods::Show(panel, eDirection::Left, restMin, restMax, cb); },
       [&] { ExtensionMethods::Hide(panel, eDirection::Left, restMin, restMax, count); },
       {-1, 0}},
      {"hide, then show",
       [&](auto cb) { ExtensionMethods::Hide(panel, eDirection::Top, restMin, restMax, cb); },
       [&] { ExtensionMethods::Show(panel, eDirection::Top, restMin, restMax, count); },
       {0, 0}},
      {"show, then hide at once",
       [&](auto cb) { ExtensionMethods::Show(panel, eDirection::Right, restMin, restMax, cb); },
       [&] {
         ExtensionMethods::HideNoAnim(panel, eDirection::Right, restMin, restMax);
         // HideNoAnim is given no callback, so the count is raised by hand to let this case share
         // the loop's check for one call.
         ++callbacks;
       },
       {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    callbacks = 0;
    int firstDone = 0;
    Vec2 anchorsAtCallback;
    // This callback refers to locals of the current iteration, so it has to have run before the
    // iteration ends; c.second() triggers it.
    c.first([&] {
      ++firstDone;
      anchorsAtCallback = panel->anchorMin();
    });
    // Six frames are 0.1 s of 0.4 s, so the first transition is still under way when the second
    // starts.
    world.StepFrames(6);
    Vec2 before = panel->anchorMin();
    c.second();
    EXPECT_EQ(firstDone, 1);
    ExpectVec(anchorsAtCallback, before);  // called back before the new transition moved it
    // 40 frames outlast the 24 of the second transition, so a leftover tween or a repeated
    // callback would show in the checks below.
    world.StepFrames(40);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(callbacks, 1);
    ExpectAt(restMin + c.endShift, restMax + c.endShift);
  }
}

TEST_F(ExtensionMethodsTest, AHideInterruptedByAShowThatDeactivatesThePanelLeavesItShown) {
  // A caller that deactivates its panel once hidden: the Show that interrupts the Hide
  // runs that callback first, so the panel ends shown, not switched off.
  ExtensionMethods::Hide(panel, eDirection::Bottom, restMin, restMax,
                         [this] { panel->gameObject().SetActive(false); });
  world.StepFrames(10);
  ExtensionMethods::Show(panel, eDirection::Bottom, restMin, restMax, count);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  world.StepFrames(30);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(callbacks, 1);
  ExpectAt(restMin, restMax);
  // Killing the panel's tweens some other way is no transition of its own: nothing runs.
  int stray = 0;
  ExtensionMethods::Show(panel, eDirection::Left, restMin, restMax, [&] { ++stray; });
  engine::DOKill(panel->transform());
  // Longer than the 24 frames of the killed Show, so a callback that had survived would have run
  // by now.
  world.StepFrames(30);
  EXPECT_EQ(stray, 0);
}

TEST_F(ExtensionMethodsTest, GoBackAndMoveAlitteTweenWithoutStoppingOthers) {
  panel->SetAnchors(restMin + Vec2{0, 0.3f}, restMax + Vec2{0, 0.3f});
  panel->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
  // Runs beside GoBack for the same 0.3 s. If GoBack stopped the panel's other tweens, the scale
  // would stay short of 1 at the end.
  DOScale(panel->transform(), 1.0f, 0.3f);
  ExtensionMethods::GoBack(panel, restMin, restMax, 0.3f, Ease::OutBack);
  world.StepFrames(12);
  // The panel comes down from 0.3 above its rest, so overshooting puts it below restMin.y; 12 of
  // 18 frames is late enough to catch that.
  EXPECT_LT(panel->anchorMin().y, restMin.y);  // OutBack overshoots on the way
  world.StepFrames(6);
  ExpectAt(restMin, restMax);
  EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-4f);
  // A custom curve replaces the ease: here a step at half time.
  ExtensionMethods::MoveAlitte(panel, eDirection::Bottom, restMin, restMax, 0.4f, Ease::Linear,
                               0.1f, [](float t) { return t < 0.5f ? 0.0f : 1.0f; });
  // Half of 0.4 s is frame 12. The checks sit at frames 11 and 13, so rounding at the step itself
  // cannot decide the result.
  world.StepFrames(11);
  ExpectAt(restMin, restMax);
  world.StepFrames(2);
  ExpectAt(restMin + Vec2{0, -0.1f}, restMax + Vec2{0, -0.1f});
}

TEST_F(ExtensionMethodsTest, ScaleAndFadeShowsAndHidesSwitchTheObject) {
  RectTransform* badge = MakeRect("badge", &canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0.5f, 0.5f}, {0, 0}, {50, 50});
  badge->transform().SetLocalScale({0, 0, 0});
  badge->gameObject().SetActive(false);
  ExtensionMethods::ShowByScale(badge);
  EXPECT_TRUE(badge->gameObject().activeSelf());
  world.StepFrames(8);  // 2/15 s
  EXPECT_NEAR(badge->transform().localScale().x, 1, 1e-4f);
  ExtensionMethods::HideByScale(badge, 0.1f);
  world.StepFrames(6);
  // The object must outlive the first 0.1 s of the hide and be off by 15 frames, 0.25 s.
  EXPECT_TRUE(badge->gameObject().activeSelf());
  world.StepFrames(9);
  EXPECT_FALSE(badge->gameObject().activeSelf());

  Image* img = MakeImage("img", &canvas->gameObject(), {0, 0}, {10, 10});
  img->gameObject().SetActive(false);
  ExtensionMethods::ShowByFade(img);
  EXPECT_TRUE(img->gameObject().activeSelf());
  // The alpha is already 0 when the call returns, so the image does not flash at full strength
  // before its fade.
  EXPECT_EQ(img->color.a, 0);
  world.StepFrames(24);
  EXPECT_NEAR(img->color.a, 1, 1e-4f);
  ExtensionMethods::HideByFade(img);
  world.StepFrames(24);
  EXPECT_FALSE(img->gameObject().activeSelf());
}

TEST_F(ExtensionMethodsTest, ElementSettersTouchOnlyWhatTheySay) {
  Image* img = MakeImage("img", &canvas->gameObject(), {0, 0}, {10, 10}, {0.2f, 0.4f, 0.6f, 0.8f});
  ExtensionMethods::SetAlpha(img, 0.3f);
  EXPECT_EQ(img->color, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
  // The alpha of 1 passed in is ignored; the 0.3 set before stays.
  ExtensionMethods::SetColorWithOutAlpha(img, {1, 0, 0, 1});
  EXPECT_EQ(img->color, (Color{1, 0, 0, 0.3f}));
  auto* text = MakeRect("t", &canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})
                   ->gameObject()
                   .AddComponent<Text>();
  ExtensionMethods::SetAlpha(text, 0.5f);
  EXPECT_EQ(text->color.a, 0.5f);
  panel->SetAnchoredPosition({12, 34});
  ExtensionMethods::UpdateAnchorPosY(panel, 50);
  EXPECT_EQ(panel->anchoredPosition(), (Vec2{12, 50}));
  ExtensionMethods::SetRectTransformLocalPositionX(panel, 7);
  ExtensionMethods::SetRectTransformLocalPositionY(panel, 9);
  // Each setter keeps the other axis: x is still 7 after y was written.
  EXPECT_EQ(panel->transform().localPosition().x, 7);
  EXPECT_EQ(panel->transform().localPosition().y, 9);
}

TEST(ExtensionMethodsHelpers, PieceMasksLevelNamesAndShuffles) {
  EXPECT_TRUE(ExtensionMethods::CheckComplete({1, 1, 1}));
  EXPECT_FALSE(ExtensionMethods::CheckComplete({1, 0, 1}));
  // Two masks fit together when no index is set in both.
  EXPECT_TRUE(ExtensionMethods::CanAdd({1, 0, 0}, {0, 1, 1}));
  EXPECT_FALSE(ExtensionMethods::CanAdd({1, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(ExtensionMethods::CanAdd({0, 0}, {0, 0, 1}));  // no index past the shorter one
  EXPECT_EQ(ExtensionMethods::Add({1, 0, 0, 0}, {0, 1, 1, 0}), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(ExtensionMethods::Add({1, 0}, {1, 1}),
            (std::vector<int>{1, 0}));  // cannot add: unchanged
  // The cases read as x neighbouring slots starting at y, wrapping after the sixth: 3 from index 5
  // fills 5, 0 and 1. An x of 0 still fills one slot, and 7 fills no more than six.
  struct Case {
    int x, y;
    std::vector<int> mask;
  } pieces[] = {{0, 0, {1, 0, 0, 0, 0, 0}},
                {2, 1, {0, 1, 1, 0, 0, 0}},
                {3, 5, {1, 1, 0, 0, 0, 1}},
                {7, 0, {1, 1, 1, 1, 1, 1}}};
  for (auto& p : pieces)
    EXPECT_EQ(ExtensionMethods::V2ToPieceData(p.x, p.y), p.mask) << p.x << "," << p.y;
  // The number loses its leading zero, and a name without a number gives an empty string.
  EXPECT_EQ(ExtensionMethods::GetNameOfLevel("Level_012"), "12");
  EXPECT_EQ(ExtensionMethods::GetNameOfLevel("Lvl"), "");

  testing_support::HeadlessWorld world(42);
  testing_support::LogRecorder logs;
  ExtensionMethods::Add({1}, {0, 1});
  // Contains compares whole messages, so this text has to equal the logged one letter for letter.
  EXPECT_TRUE(logs.Contains("2 arrays must have same lenght"));
  std::vector<int> a(20), b(20);
  std::iota(a.begin(), a.end(), 0);
  b = a;
  ExtensionMethods::Shuffle(a);
  // An unchanged order is possible in principle, but it is one among 20! orders.
  EXPECT_NE(a, b);
  // Sorting back to the original sequence shows that the shuffle neither lost nor duplicated a
  // value.
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, b);
  std::vector<int> one{5};
  ExtensionMethods::Shuffle(one);
  EXPECT_EQ(one, (std::vector<int>{5}));
}

}  // namespace
