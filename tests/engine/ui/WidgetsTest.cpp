/*
 * Checks the widgets through what they draw, where they lie and how they react to the pointer. A
 * test builds elements under one canvas, changes components or steps frames, and then compares
 * rectangles or the 2D draw commands collected by Draw(). Commands come out in tree order, so
 * tests address them by index after first checking their number. Time moves only through
 * StepFrames, at 60 frames a second, so tween and shine lengths can be turned into frame counts.
 * Without UseDevice the screen is 1080x1920 and one unit is one pixel, with its centre at (540,
 * 960).
 */
#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputShield.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/ShinyEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestKit.h"

#include <cmath>

using namespace engine;

namespace {

// The canvas must be declared before root, since members are initialised in the order of their
// declaration.
class WidgetsTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = &canvas->gameObject();

  // Each call starts with an empty list, so the counts in the tests cover a single draw. The
  // commands are returned by value because the list itself ends with this method.
  std::vector<Draw2D::Command> Draw() {
    Draw2D draw;
    ui().Draw(draw);
    return draw.commands();
  }

  // The texture's contents do not matter here, only its size. The border is in texture pixels, and
  // sprites are shown at two pixels per unit, so a border of 32 takes 16 units.
  static SpritePtr TestSprite(int w, int h, Vec4 border = {}) {
    auto s = Sprite::FromTexture("test", Texture::Create(w, h, TextureFormat::RGBA8));
    s->border = border;
    return s;
  }
};

TEST_F(WidgetsTest, UiTweensRunOnRealTimeAndDieWithTheirElement) {
  Image* img = MakeImage("img", root, {0, 0}, {100, 100});
  auto* group = img->gameObject().AddComponent<CanvasGroup>();
  RectTransform& rt = img->rectTransform();
  DOFade(*group, 0, 0.5f).SetEase(Ease::Linear);
  DOAnchorPos(rt, {200, 0}, 0.5f).SetEase(Ease::Linear);
  DOSizeDelta(rt, {300, 100}, 0.5f).SetEase(Ease::Linear);
  DOColor(*img, Color::Hex(0xff0000), 0.5f).SetEase(Ease::Linear);
  scene.time().timeScale = 0;  // UI tweens ignore the game's time scale
  // 15 frames are 0.25 s, half of each tween. With linear easing the values are then exactly in
  // the middle, for example a width of 200 on the way from 100 to 300.
  world.StepFrames(15);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(rt.anchoredPosition().x, 100, 1e-3f);
  EXPECT_NEAR(rt.sizeDelta().x, 200, 1e-3f);
  EXPECT_NEAR(img->color.g, 0.5f, 1e-4f);
  // 35 frames in total pass the 30 that the tweens need, so the end values are reached exactly.
  world.StepFrames(20);
  EXPECT_EQ(group->alpha, 0);
  // The centre has moved to 540 + 200 = 740, and half of the 300 width puts the left edge at 590.
  EXPECT_EQ(rt.worldRect(), (Rect{540 + 200 - 150, 910, 300, 100}));
  // A destroyed element takes its tweens along.
  DOAnchorPosY(rt, 500, 1);
  DOFillAmount(*img, 0.2f, 1);
  scene.Destroy(&img->gameObject());
  world.StepFrames(3);
  // Both tweens last a second and only three frames have passed, so they are gone because of the
  // destroyed element and not because they ended.
  EXPECT_EQ(DOTween::Manager().ActiveCount(), 0);
}

TEST_F(WidgetsTest, OneKillStopsAnElementsAnchorAndTransformTweens) {
  RectTransform* rt = MakeRect("panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  int completions = 0;
  DOAnchorMin(*rt, {1, 0}, 1).OnComplete([&] { ++completions; });
  DOAnchorMax(*rt, {2, 1}, 1).OnComplete([&] { ++completions; });
  DOScale(rt->transform(), 0.9f, 1).OnComplete([&] { ++completions; });
  world.StepFrames(5);
  // The count includes the scale tween, which was started on the Transform and not on the
  // RectTransform.
  EXPECT_EQ(DOKill(*rt), 3);
  // 75 frames in total are more than the 60 a tween of one second needs, so a tween that survived
  // the kill would have counted a completion.
  world.StepFrames(70);
  EXPECT_EQ(completions, 0);
  EXPECT_LT(rt->anchorMin().x, 1);
  // Completing instead jumps to the ends.
  DOAnchorMin(*rt, {1, 0}, 1);
  DOAnchorMax(*rt, {2, 1}, 1);
  world.StepFrames(1);
  // The killed scale tween left the panel slightly shrunk about its centre, which would shift the
  // left edge checked below.
  rt->transform().SetLocalScale({1, 1, 1});
  DOComplete(*rt);
  EXPECT_EQ(rt->anchorMin(), (Vec2{1, 0}));
  // Anchors from 1 to 2 put the panel one full canvas width to the right.
  EXPECT_EQ(rt->worldRect().x, 1080);
}

TEST_F(WidgetsTest, ImagesBecomeRectsSpritesSlicesAndFills) {
  Image* plain = MakeImage("plain", root, {0, 0}, {100, 50}, Color::Hex(0x112233));
  plain->cornerRadius = 10;
  plain->gameObject().AddComponent<Shadow>()->effectDistance = {0, -6};
  Image* sliced = MakeImage("sliced", root, {0, 0}, {400, 200});
  sliced->sprite = TestSprite(96, 96, {32, 32, 32, 32});
  sliced->type = ImageType::Sliced;
  Image* bar = MakeImage("bar", root, {0, 0}, {400, 40});
  bar->sprite = TestSprite(64, 16);
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.25f);
  UseDevice("tablet");
  auto cmds = Draw();
  // One rectangle for the plain box, nine slices and one filled picture, in the order the elements
  // were made.
  ASSERT_EQ(cmds.size(), 1u + 9u + 1u);
  // The plain box: one rect with its soft shadow, sizes in screen pixels.
  EXPECT_EQ(cmds[0].kind, Draw2D::Kind::Rect);
  EXPECT_NEAR(cmds[0].rectStyle.cornerRadius, 10 * 4 / 3.f, 1e-4f);
  // The offset of -6 units is scaled like the sizes: -6 * 4/3 = -8 pixels.
  EXPECT_NEAR(cmds[0].rectStyle.shadowOffset.y, -8, 1e-4f);
  EXPECT_GT(cmds[0].rectStyle.shadowColor.a, 0);
  // A 32-pixel border of 2x art is 16 units, 21.3 screen pixels on the tablet.
  EXPECT_NEAR(cmds[1].rect.width, 16 * 4 / 3.f, 1e-3f);
  // The middle slice gets what the two 16-unit borders leave of the width: 368 units, or 490.7
  // pixels.
  EXPECT_NEAR(cmds[2].rect.width, (400 - 32) * 4 / 3.f, 1e-3f);
  // A filled sprite without a border stays one picture, and the fill is passed on for the drawing
  // to cut.
  EXPECT_EQ(cmds[10].imageStyle.fill, ImageFill::Horizontal);
  EXPECT_EQ(cmds[10].imageStyle.fillAmount, 0.25f);
  // An empty fill and a transparent picture draw nothing.
  bar->SetFillAmount(0);
  sliced->color.a = 0;
  // Only the plain box is left.
  EXPECT_EQ(Draw().size(), 1u);
  // Native size: the sprite's pixels at two per unit.
  bar->SetNativeSize();
  // 64 by 16 pixels at two per unit are 32 by 8 units.
  EXPECT_EQ(bar->rectTransform().sizeDelta(), (Vec2{32, 8}));
}

// When a filled sprite has a border, the fill shortens the whole sliced box instead of cutting the
// picture, so the far end keeps its shape.
TEST_F(WidgetsTest, AStretchableFilledBarGrowsWithItsEndsWhole) {
  Image* bar = MakeImage("bar", root, {0, 0}, {400, 24});
  bar->sprite = TestSprite(96, 48, {24, 23, 24, 23});
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.5f);
  auto cmds = Draw();
  ASSERT_EQ(cmds.size(), 9u);  // sliced, not cut
  // The bounds start inverted, so the first slice sets both.
  float left = 1e9f, right = -1e9f;
  for (auto& c : cmds) {
    left = std::min(left, c.rect.x);
    right = std::max(right, c.rect.xMax());
    EXPECT_EQ(c.imageStyle.fill, ImageFill::None);
  }
  // The bar is 400 wide around 540, so it starts at 340, and half the fill keeps 200 of it.
  EXPECT_NEAR(left, 340, 1e-3f);
  EXPECT_NEAR(right - left, 200, 1e-3f);
  EXPECT_NEAR(cmds[0].rect.width, 12, 1e-3f);  // the rounded end at its own size
}

TEST_F(WidgetsTest, RawImagesShowTheirTexturePartAndTurnedElementsKeepSizeAndCentre) {
  RectTransform* rt =
      MakeRect("raw", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100});
  auto* raw = rt->gameObject().AddComponent<RawImage>();
  raw->texture = Texture::Create(8, 8, TextureFormat::RGBA8);
  raw->uvRect = {0.25f, 0, 0.5f, 1};
  rt->transform().SetLocalEulerAngles({0, 0, 30});
  auto cmds = Draw();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].kind, Draw2D::Kind::Image);
  EXPECT_EQ(cmds[0].imageStyle.uv, (Rect{0.25f, 0, 0.5f, 1}));
  // The 2D list draws upright rectangles: a turned element is drawn unturned.
  EXPECT_NEAR(cmds[0].rect.width, 200, 1e-3f);
  EXPECT_NEAR(cmds[0].rect.center().x, 640, 1e-3f);
  EXPECT_NEAR(cmds[0].rect.center().y, 960, 1e-3f);
}

TEST_F(WidgetsTest, ShadowsFollowTheirSwitchAndGroupsFadeEverything) {
  Image* icon = MakeImage("icon", root, {0, 0}, {100, 100});
  icon->sprite = TestSprite(200, 200);
  auto* shadow = icon->gameObject().AddComponent<Shadow>();
  auto* group = icon->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  auto cmds = Draw();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].rect.y, cmds[1].rect.y - 8);  // the shadow, first and lower
  // The group's alpha multiplies the shadow's own: half of 0.5 gives 0.25, while the white icon
  // gets 0.5.
  EXPECT_EQ(cmds[0].imageStyle.tint.a, 0.25f);
  EXPECT_EQ(cmds[1].imageStyle.tint.a, 0.5f);
  shadow->SetEnabled(false);
  // Only the icon remains once the shadow is switched off.
  EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(WidgetsTest, LayoutGroupsLineUpActiveChildrenAndCloseGaps) {
  RectTransform* row =
      MakeRect("row", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {790, 100});
  RectTransform* a =
      MakeRect("a", &row->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform* b =
      MakeRect("b", &row->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 80});
  auto* layout = row->gameObject().AddComponent<LayoutGroup>();
  layout->spacing = 20;
  layout->childAlignment = TextAnchor::MiddleCenter;
  layout->SetLayoutNow();
  // The children take 200 + 20 + 300 = 520 units, so the centred line starts 260 left of the
  // middle, and the second child follows 220 further on.
  EXPECT_EQ(a->worldRect(), (Rect{540 - 260, 910, 200, 100}));
  EXPECT_EQ(b->worldRect(), (Rect{540 - 40, 920, 300, 80}));
  a->gameObject().SetActive(false);
  row->SetSizeDelta({570, 100});
  // Here the layout is not asked for directly; the frame step has to notice the inactive child and
  // the new width.
  world.StepFrames(1);
  EXPECT_EQ(b->worldRect(), (Rect{540 - 150, 920, 300, 80}));
  layout->axis = LayoutGroup::Axis::Vertical;
  layout->childAlignment = TextAnchor::UpperLeft;
  a->gameObject().SetActive(true);
  layout->SetLayoutNow();
  EXPECT_EQ(a->worldRect(), (Rect{540 - 285, 910, 200, 100}));
  // The row's top is at 1010 and the first child ends at 910, so after the spacing of 20 the
  // second spans 890 down to 810. The children may reach below the row, which is only 100 high.
  EXPECT_EQ(b->worldRect(), (Rect{540 - 285, 810, 300, 80}));
}

TEST_F(WidgetsTest, ScrollViewsDragTheirContentWithinTheViewport) {
  RectTransform* view =
      MakeRect("view", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 800});
  view->gameObject().AddComponent<Image>()->color = Color::Clear();
  view->gameObject().AddComponent<RectMask2D>();
  RectTransform* content =
      MakeRect("content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
  // The item hangs 50 units below the top of the content, inside the viewport at the start.
  Image* item = MakeRect("item", &content->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50},
                         {200, 100})
                    ->gameObject()
                    .AddComponent<Image>();
  auto* button = item->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->content = content;
  // 1 is the top and 0 the bottom; the hidden length between them is 2000 - 800 = 1200 units.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  // A drag upwards from the item scrolls and takes the press away from it.
  Vec2 p = item->rectTransform().worldRect().center();
  // The start point is taken before the drag, because the item moves along with the content.
  world.PointerDown(p);
  for (int i = 1; i <= 10; ++i) world.PointerMove({p.x, p.y + 30.0f * i});
  world.PointerUp({p.x, p.y + 300});
  world.StepFrames(1);
  EXPECT_EQ(clicks, 0);
  // The drag starts past the threshold (42 px at 420 dpi): the first step does not count.
  EXPECT_NEAR(content->anchoredPosition().y, 270, 1e-3f);
  // 270 of the 1200 hidden units have been scrolled.
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
  // It never leaves a gap at either end.
  scroll->SetVerticalNormalizedPosition(0);
  // At the bottom both lower edges lie at 960 - 400 = 560.
  EXPECT_NEAR(content->worldRect().y, view->worldRect().y, 1e-3f);
  world.PointerDown(view->worldRect().center());
  // Dragging further up from the bottom would lift the content's lower edge into the viewport if
  // the position were not clamped.
  world.PointerMove(view->worldRect().center() + Vec2{0, 900});
  world.PointerUp(view->worldRect().center() + Vec2{0, 900});
  world.StepFrames(1);
  EXPECT_NEAR(content->worldRect().y, view->worldRect().y, 1e-3f);
  // Locked vertically, it stays where it is.
  scroll->SetVerticalNormalizedPosition(1);
  // The lock is tried from the top, where an upward drag would otherwise scroll. At the bottom the
  // clamping alone would hold the content still.
  scroll->vertical = false;
  world.PointerDown(view->worldRect().center());
  world.PointerMove(view->worldRect().center() + Vec2{0, 400});
  world.PointerUp(view->worldRect().center() + Vec2{0, 400});
  world.StepFrames(1);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(WidgetsTest, AnElementTurnedByItsTransformIsDrawnTurnedAndHitWhereItLies) {
  // A tall light ray, and a plain box child of a turned parent: both turn on screen.
  Image* ray = MakeImage("ray", root, {0, 0}, {40, 400});
  ray->sprite = TestSprite(8, 8);
  ray->additive = true;
  ray->transform().SetLocalEulerAngles({0, 0, 30});
  RectTransform* parent = MakeRect("parent", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {10, 10});
  parent->transform().SetLocalEulerAngles({0, 0, 180});
  // The box has no sprite, so it is drawn as a rectangle command, while the ray becomes an image
  // command. The rotation has to reach both kinds.
  MakeImage("box", &parent->gameObject(), {100, 0}, {60, 20});
  auto cmds = Draw();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].kind, Draw2D::Kind::Image);
  EXPECT_NEAR(cmds[0].imageStyle.rotation, 30 * DEG2RAD, 1e-5f);
  ASSERT_TRUE(cmds[0].imageStyle.pivot.has_value());
  EXPECT_NEAR(cmds[0].imageStyle.pivot->x, 540, 1e-3f);
  EXPECT_NEAR(cmds[0].imageStyle.pivot->y, 960, 1e-3f);
  EXPECT_NEAR(cmds[0].rect.width, 40, 1e-3f) << "drawn at its own size, then turned";
  EXPECT_TRUE(cmds[0].imageStyle.additive);
  EXPECT_EQ(cmds[1].kind, Draw2D::Kind::Rect);
  // A half turn may come out as plus or minus pi, so only its size is compared.
  EXPECT_NEAR(std::fabs(cmds[1].rectStyle.rotation), PI, 1e-5f);
  // The parent's half turn flips the child's offset of 100 to the left: 540 - 100 = 440.
  EXPECT_NEAR(cmds[1].rect.center().x, 440, 1e-3f) << "half a turn puts it left of its parent";
  EXPECT_FALSE(cmds[1].rectStyle.additive);
  // The turned ray is hit along its length, off the upright rectangle it would have had.
  Vec2 alongRay = Vec2{540, 960} + Vec2{-std::sin(30 * DEG2RAD), std::cos(30 * DEG2RAD)} * 150;
  ray->raycastTarget = true;
  // The point lies 150 along the ray's own axis, within its half length of 200, at about (465,
  // 1090) on the screen.
  EXPECT_EQ(ui().Raycast(alongRay).gameObject, &ray->gameObject());
  // Seen from the ray, this point is 150 * sin 30 = 75 off the axis, far beyond the half width of
  // 20.
  EXPECT_EQ(ui().Raycast(Vec2{540, 960 + 150}).gameObject, nullptr);
}

TEST_F(WidgetsTest, AShineSweepsOnceAcrossItsElementAsASlantedAddedBand) {
  Image* coin = MakeImage("coin", root, {0, 0}, {100, 100});
  auto* shine = coin->gameObject().AddComponent<ShinyEffect>();
  EXPECT_EQ(Draw().size(), 1u);  // at rest the shine is not drawn
  shine->Play(1.5f);
  // The band's centre along the sweep, and that it is the light of a turned, added band
  // cut to the inset rectangle: a soft glow and its narrower core.
  auto bandAt = [&] {
    auto cmds = Draw();
    // The image itself, the start of the clip, glow, core and the end of the clip.
    EXPECT_EQ(cmds.size(), 5u);
    // EXPECT does not stop the test, and ASSERT cannot be used in a lambda that returns a value,
    // so a short list has to leave here before it is indexed.
    if (cmds.size() != 5u) return 0.0f;
    EXPECT_EQ(cmds[1].kind, Draw2D::Kind::PushClip);
    // The coin covers 490 to 590 by 910 to 1010; the clip is inset by 15 on each side.
    EXPECT_EQ(cmds[1].rect, (Rect{505, 925, 70, 70}));
    EXPECT_EQ(cmds[4].kind, Draw2D::Kind::PopClip);
    const RectStyle& glow = cmds[2].rectStyle;
    const RectStyle& core = cmds[3].rectStyle;
    EXPECT_TRUE(glow.additive && core.additive);
    // Positive angles turn counterclockwise, so leaning to the right needs the minus sign.
    EXPECT_NEAR(glow.rotation, -shine->slant * DEG2RAD, 1e-5f);  // leaning right
    EXPECT_LT(cmds[3].rect.width, cmds[2].rect.width);
    EXPECT_GT(core.shadowColor.a, glow.shadowColor.a);
    EXPECT_NEAR(cmds[2].rect.center().x, cmds[3].rect.center().x, 1e-3f);
    return cmds[2].rect.center().x;
  };
  world.StepFrames(23);
  float early = bandAt();
  world.StepFrames(23);
  // 46 frames are 0.767 s of the 1.5 s sweep, a location of 0.511, which is why half is only
  // expected roughly.
  EXPECT_NEAR(shine->location, 0.5f, 0.02f);
  float middle = bandAt();
  EXPECT_NEAR(middle, 540, 2);  // half way: over the element's centre
  EXPECT_LT(early, middle);
  // The sweep takes 90 frames and 106 have now passed.
  world.StepFrames(60);
  EXPECT_FALSE(shine->isPlaying());
  EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(WidgetsTest, TheFactoryBuildsElementsWithTheGamesArt) {
  RectTransform* full = UiFactory::CreateStretched(root, "backdrop");
  EXPECT_EQ(full->worldRect(), (Rect{0, 0, 1080, 1920}));
  Image* coin = UiFactory::CreateImage(&full->gameObject(), "coin", "coin", {0, 0}, {96, 96});
  // Stops the test when the art was not found, since the next check reads through the pointer.
  ASSERT_NE(coin->sprite, nullptr);
  EXPECT_EQ(coin->sprite->name, "coin");
  Text* label =
      UiFactory::CreateText(&full->gameObject(), "label", "关卡1", 40, {0, -100}, {300, 60});
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  // Positions count from the parent's centre: the label's middle is (540, 860), so its corner is
  // at (390, 830).
  EXPECT_EQ(label->rectTransform().worldRect(), (Rect{390, 830, 300, 60}));
  InputShield* shield = UiFactory::CreateShield(root);
  // The shield already covers the canvas but does not block until it is told to.
  EXPECT_FALSE(shield->blocking());
  EXPECT_EQ(shield->rectTransform().worldRect(), (Rect{0, 0, 1080, 1920}));
}

}  // namespace
