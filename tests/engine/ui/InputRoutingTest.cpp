#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputShield.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiTestKit.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Two canvases: "low" (sort order 0) with a big panel and a button on it; "high"
// (sort order 5) with one small image in the top-left.
class InputRoutingTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  Log log;
  Canvas* low = MakeCanvas("low", 0);
  Canvas* high = MakeCanvas("high", 5);
  Image* panel = MakeImage("panel", &low->gameObject(), {0, 0}, {1000, 1000});
  Image* buttonImage = MakeImage("button", &panel->gameObject(), {0, 0}, {300, 120});
  Button* button = buttonImage->gameObject().AddComponent<Button>();
  Image* corner = MakeImage("corner", &high->gameObject(), {-400, 400}, {100, 100});
  int clicks = 0;

  const Vec2 buttonPoint{540, 960};
  const Vec2 panelPoint{200, 500};
  const Vec2 cornerPoint{140, 1360};
  const Vec2 nowhere{20, 20};

  InputRoutingTest() {
    button->onClick.AddListener([this] { ++clicks; });
    for (Graphic* g : std::initializer_list<Graphic*>{panel, buttonImage, corner})
      g->gameObject().AddComponent<ui_test::EventRecorder>(&log);
  }

  std::string Hit(Vec2 p) {
    GameObject* go = ui().Raycast(p).gameObject;
    return go ? go->name() : "";
  }
};

TEST_F(InputRoutingTest, TheTopmostGraphicTakesTheTouch) {
  EXPECT_EQ(Hit(buttonPoint), "button");
  EXPECT_EQ(Hit(panelPoint), "panel");
  EXPECT_EQ(Hit(nowhere), "");
  // The high canvas is above even where the low one draws later siblings.
  corner->rectTransform().SetAnchoredPosition({0, 0});
  EXPECT_EQ(Hit(buttonPoint), "corner");
  auto all = ui().RaycastAll(buttonPoint);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].gameObject->name(), "button");
  EXPECT_EQ(all[2].gameObject->name(), "panel");
}

TEST_F(InputRoutingTest, SiblingOrderDecidesHitOrderAndDrawOrder) {
  Image* a = MakeImage("a", &low->gameObject(), {0, 0}, {100, 100}, Color::Hex(0xff0000));
  MakeImage("b", &low->gameObject(), {0, 0}, {100, 100}, Color::Hex(0x00ff00));
  EXPECT_EQ(Hit(buttonPoint), "b");
  a->transform().SetAsLastSibling();
  EXPECT_EQ(Hit(buttonPoint), "a");
  Draw2D draw;
  ui().Draw(draw);
  std::vector<Color> colours;
  for (auto& c : draw.commands()) colours.push_back(c.rectStyle.color);
  // low canvas: panel, button, b, a; then the high canvas: corner.
  ASSERT_EQ(colours.size(), 5u);
  EXPECT_EQ(colours[2], Color::Hex(0x00ff00));
  EXPECT_EQ(colours[3], Color::Hex(0xff0000));
  // Raising the low canvas's sort order puts all of it on top.
  low->sortingOrder = 9;
  draw.Clear();
  ui().Draw(draw);
  EXPECT_NEAR(draw.commands().front().rect.x, corner->rectTransform().worldRect().x, 1e-3f);
}

TEST_F(InputRoutingTest, DisabledCanvasesAndNonBlockingGroupsTakeNoTouches) {
  high->SetEnabled(false);
  corner->rectTransform().SetAnchoredPosition({0, 0});
  EXPECT_EQ(Hit(buttonPoint), "button");
  Draw2D draw;
  ui().Draw(draw);
  EXPECT_EQ(draw.commands().size(), 2u);  // only the low canvas

  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0;
  // Invisible still catches touches (the input shield relies on it)...
  EXPECT_EQ(Hit(panelPoint), "panel");
  // ...until the group stops blocking: then the touch goes through to what is below.
  group->blocksRaycasts = false;
  EXPECT_EQ(Hit(panelPoint), "");
  EXPECT_EQ(Hit(buttonPoint), "");
  // A nested group that ignores its parents decides for its subtree.
  auto* inner = buttonImage->gameObject().AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  EXPECT_EQ(Hit(buttonPoint), "button");
  // An inactive object and a disabled graphic are not there.
  buttonImage->SetEnabled(false);
  EXPECT_EQ(Hit(buttonPoint), "");
}

TEST_F(InputRoutingTest, TheShieldBlocksEverythingBelowItButNotAbove) {
  GameObject* shieldObject = scene.CreateGameObject("Shield", &low->transform());
  auto* shield = shieldObject->AddComponent<InputShield>();
  EXPECT_EQ(Hit(buttonPoint), "button");
  shield->SetBlocking(true);
  EXPECT_EQ(Hit(buttonPoint), "Shield");
  EXPECT_EQ(Hit(nowhere), "Shield");
  EXPECT_EQ(Hit(cornerPoint), "corner");  // the higher canvas is above the shield
  world.Tap(buttonPoint);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.empty());
  Draw2D draw;
  ui().Draw(draw);
  EXPECT_EQ(draw.commands().size(), 3u);  // the shield draws nothing
}

TEST_F(InputRoutingTest, ATapEntersPressesReleasesClicksAndLeaves) {
  world.Tap(buttonPoint);
  EXPECT_EQ(clicks, 1);
  // Enter goes to the element and its parents (up to the canvas); exit at the lift.
  EXPECT_EQ(log, (Log{"button:enter", "panel:enter", "button:down", "button:up", "button:click",
                      "button:exit", "panel:exit"}));
}

TEST_F(InputRoutingTest, APressThatSlidesOffAndReleasesDoesNotClick) {
  world.PointerDown(buttonPoint);
  world.StepFrames(1);
  EXPECT_TRUE(button->IsPressed());
  world.PointerMove(panelPoint);
  world.StepFrames(1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_TRUE(button->isPointerDown());
  world.PointerUp(panelPoint);
  world.StepFrames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log, (Log{"button:enter", "panel:enter", "button:down", "button:exit", "button:up",
                      "panel:exit"}));
}

TEST_F(InputRoutingTest, SlidingBackOntoTheButtonStillClicks) {
  world.PointerDown(buttonPoint);
  world.PointerMove(panelPoint);
  world.PointerMove(buttonPoint);
  world.PointerUp(buttonPoint);
  world.StepFrames(2);  // the release comes a frame after its press
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (Log{"button:enter", "panel:enter", "button:down", "button:exit", "button:enter",
                      "button:up", "button:click", "button:exit", "panel:exit"}));
}

TEST_F(InputRoutingTest, ADisabledButtonGetsThePointerButNeverClicksAndLooksDisabled) {
  button->SetInteractable(false);
  world.StepFrames(8);  // the tint fades over 0.1 s
  EXPECT_EQ(buttonImage->transitionTint(), button->colors.disabledColor);
  world.Tap(buttonPoint);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log[2], "button:down");
  button->SetInteractable(true);
  world.StepFrames(8);
  EXPECT_EQ(buttonImage->transitionTint(), button->colors.normalColor);
  // A canvas group can switch interaction off for a whole subtree.
  panel->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  world.Tap(buttonPoint);
  world.StepFrames(8);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(buttonImage->transitionTint(), button->colors.disabledColor);
}

TEST_F(InputRoutingTest, PressTintFadesOverTheFadeDuration) {
  button->colors.fadeDuration = 0.1f;
  world.PointerDown(buttonPoint);
  world.StepFrames(1);  // the press, tween created
  world.StepFrames(3);  // 0.05 s
  float mid = buttonImage->transitionTint().r;
  EXPECT_LT(mid, 1.0f);
  EXPECT_GT(mid, button->colors.pressedColor.r);
  world.StepFrames(4);
  EXPECT_NEAR(buttonImage->transitionTint().r, button->colors.pressedColor.r, 1e-4f);
}

TEST_F(InputRoutingTest, TouchesOutsideTheUiGoToTheReceiversBelow) {
  struct PlayArea : PointerReceiver {
    int downs = 0;
    bool OnPointer(const PointerEvent& e) override {
      downs += e.phase == PointerPhase::Down;
      return true;
    }
  } area;
  scene.input().AddReceiver(&area, 0);
  ui();
  world.Tap(nowhere);
  world.Tap(buttonPoint);
  EXPECT_EQ(area.downs, 1);
  EXPECT_EQ(clicks, 1);
  scene.input().RemoveReceiver(&area);
}

TEST_F(InputRoutingTest, EventTriggersTakeTheEventsOfTheirObject) {
  // A full-screen touch surface under everything, like the play area's.
  Image* surface = MakeImage("surface", &low->gameObject(), {0, 0}, {1080, 1920}, Color::Clear());
  surface->transform().SetAsFirstSibling();
  auto* trigger = surface->gameObject().AddComponent<EventTrigger>();
  Log events;
  trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& e) {
    events.push_back("down " + std::to_string(int(e.position.x)));
  });
  trigger->AddListener(EventTriggerType::PointerUp,
                       [&](PointerEventData&) { events.push_back("up"); });
  world.Tap(nowhere);
  world.Tap(buttonPoint);
  EXPECT_EQ(events, (Log{"down 20", "up"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRoutingTest, MasksClipTouchesAndDrawing) {
  panel->gameObject().AddComponent<RectMask2D>();
  Image* outside = MakeImage("outside", &panel->gameObject(), {0, 700}, {100, 100});
  EXPECT_EQ(Hit({540, 960 + 700}), "");
  EXPECT_EQ(Hit({540, 960 + 450}), "panel");
  (void)outside;
  Draw2D draw;
  ui().Draw(draw);
  ASSERT_GE(draw.commands().size(), 2u);
  EXPECT_EQ(draw.commands()[0].kind, Draw2D::Kind::Rect);  // the mask's own picture
  EXPECT_EQ(draw.commands()[1].kind, Draw2D::Kind::PushClip);
  EXPECT_EQ(draw.commands()[1].rect, (Rect{40, 460, 1000, 1000}));
  EXPECT_EQ(draw.clipDepth(), 0);
}

TEST_F(InputRoutingTest, AnObjectDestroyedDuringThePressGetsNoMoreEvents) {
  world.PointerDown(buttonPoint);
  world.StepFrames(1);
  scene.Destroy(&buttonImage->gameObject());
  world.StepFrames(1);
  world.PointerUp(buttonPoint);
  world.StepFrames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log.back(), "panel:exit");
}

TEST_F(InputRoutingTest, NestedCanvasesHideTheirSubtreeAndCanJoinTheRootOrder) {
  GameObject* popupObject = scene.CreateGameObject("popup", &low->transform());
  auto* popup = popupObject->AddComponent<Canvas>();
  popup->rectTransform().FillParent();
  Image* dialog = MakeImage("dialog", popupObject, {0, 0}, {200, 200});
  EXPECT_EQ(Hit(buttonPoint), "dialog");
  popup->SetEnabled(false);
  EXPECT_EQ(Hit(buttonPoint), "button");
  // With its own sorting order it draws over the higher root canvas.
  popup->SetEnabled(true);
  popup->overrideSorting = true;
  popup->sortingOrder = 10;
  corner->rectTransform().SetAnchoredPosition({0, 0});
  EXPECT_EQ(Hit(buttonPoint), "dialog");
  popup->sortingOrder = 1;
  EXPECT_EQ(Hit(buttonPoint), "corner");
  // A disabled parent canvas hides the nested one too.
  low->SetEnabled(false);
  EXPECT_EQ(Hit({540 + 80, 960 + 80}), "");
  (void)dialog;
}

}  // namespace
