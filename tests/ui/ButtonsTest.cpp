/*
 * Sends synthetic pointer events to several button components and checks what a press leaves
 * behind: scale, offset, tint, clips played, light haptic impacts and press_button events. The
 * fixture sets up canvas, sounds and analytics; a test then builds its component with MakeButton,
 * presses at centre or away, steps frames and asserts. Played, LightImpacts and PressEvents read
 * records that keep growing during a test, so later expectations include the earlier presses. A
 * frame lasts 1/60 s, so an animated value needs enough frames to cover its duration before it is
 * compared.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Shadow.h"
#include "services/analytics/TrackingManager.h"
#include "tests/engine/ui/UiTestKit.h"
#include "ui/AdvancedButton.h"
#include "ui/AudioSystem.h"
#include "ui/CustomBaseButton.h"
#include "ui/GButton.h"
#include "ui/GButtonRealShadowHelper.h"

#include <string>
#include <utility>
#include <vector>

using namespace engine;
using ZembraLibs::UIComponent::AdvancedButton;

namespace {

using Sounds = std::vector<std::pair<std::string, float>>;

// A canvas with one 300 x 120 button image in the middle of the screen, the game's
// sounds loaded, and the analytics dispatcher up.
class ButtonsTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  // Base classes are constructed before members, so the UiWorld is ready when this initialiser
  // asks it for a canvas, ahead of SetUp.
  Canvas* canvas = MakeCanvas("Canvas");
  // Half of a 1080 x 1920 screen. The 300 x 120 button spans x 390 to 690 and y 900 to 1020, so
  // away lies well outside it.
  const Vec2 centre{540, 960};
  const Vec2 away{100, 100};

  void SetUp() override {
    AudioSystem::Init();
    // The committed clips when the assets folder is found, silent stand-ins otherwise.
    for (const char* name : {"Button2", "cat-ngao", "ui_decline"}) {
      if (scene.GetSystem<AudioEngine>().HasClip(name)) continue;
      AudioClip clip;
      // 100 zero samples at 1000 Hz on one channel make 0.1 s of silence.
      clip.sampleRate = 1000;
      clip.channels = 1;
      clip.samples.assign(100, 0);
      scene.GetSystem<AudioEngine>().AddClip(name, clip);
    }
    // Called for its effect, with the result dropped: one test later destroys this object to see
    // how buttons behave without it.
    TrackingManager::I();
  }

  // The button object is built inactive so that fields can be set before it wakes.
  template <class T>
  T* MakeButton(const std::string& name, const std::function<void(T&)>& configure = nullptr) {
    Image* img = MakeImage(name, &canvas->gameObject(), {0, 0}, {300, 120});
    GameObject& go = img->gameObject();
    go.SetActive(false);
    T* b = go.AddComponent<T>();
    // configure may also add children. They exist before the wake, which is how the tint test gets
    // its label among the graphics the button collects.
    if (configure) configure(*b);
    go.SetActive(true);
    return b;
  }

  // With nothing played yet this gives an empty name and volume 0, so a comparison fails cleanly
  // instead of calling back() on an empty vector.
  std::pair<std::string, float> LastPlayed() {
    Sounds all = Played();
    return all.empty() ? std::pair<std::string, float>{} : all.back();
  }
  Sounds Played() {
    Sounds out;
    for (auto& r : scene.GetSystem<AudioEngine>().records()) out.emplace_back(r.name, r.volume);
    return out;
  }
  int LightImpacts() { return scene.GetSystem<Haptics>().CountOf(HapticImpact::Light); }
  std::vector<std::string> PressEvents() {
    std::vector<std::string> names;
    // at() and std::get throw when the name is missing or is no string, so a malformed press event
    // fails the test rather than being skipped.
    for (auto& e : TrackingManager::I()->recorded())
      if (e.name == "press_button" && e.path == AnalyticsPath::AnalyticsDirect)
        names.push_back(std::get<std::string>(e.params.at("button_name_")));
    return names;
  }
  float Scale(Component* c) { return c->transform().localScale().x; }
  // PointerDown waits for the next frame to be dispatched. Stepping that frame here lets a test
  // assert on the press as soon as this returns.
  void Press(Vec2 p) {
    world.PointerDown(p);
    world.StepFrames(1);
  }
  void Release(Vec2 p) {
    world.PointerUp(p);
    world.StepFrames(1);
  }
};

TEST_F(ButtonsTest, CustomButtonShrinksOnPressAndReturnsOnRelease) {
  // Without customScaleSize the initial size of 1.2 has no effect and a press goes to 0.92 of 1.
  // With it, the press goes to 0.92 * 1.2 = 1.104 and the release back to 1.2.
  struct Case {
    bool customScale;
    float init, pressed, released;
  } cases[] = {{false, 1.2f, 0.92f, 1}, {true, 1.2f, 1.104f, 1.2f}};
  for (auto& c : cases) {
    auto* b = MakeButton<CustomBaseButton>("b", [&](CustomBaseButton& x) {
      x.buttonName = "play";
      x.customScaleSize = c.customScale;
      x.initScaleSize = c.init;
    });
    b->transform().SetLocalScale({c.released, c.released, c.released});
    Press(centre);
    world.StepFrames(7);  // the button's fade duration, 0.1 s
    EXPECT_NEAR(Scale(b), c.pressed, 1e-4f);
    Release(centre);
    world.StepFrames(7);
    EXPECT_NEAR(Scale(b), c.released, 1e-4f);
    // Both cases place their button at the same spot, so the first has to be gone before the
    // second is pressed; the extra frame lets the destruction take effect.
    scene.Destroy(&b->gameObject());
    world.StepFrames(1);
  }
}

TEST_F(ButtonsTest, CustomButtonPressPlaysTheTapAnswerAndEveryReleaseIsReported) {
  auto* b = MakeButton<CustomBaseButton>("b", [](CustomBaseButton& x) { x.buttonName = "play"; });
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  world.Tap(centre);
  EXPECT_EQ(Played(), (Sounds{{"Button2", 1}}));
  EXPECT_EQ(LightImpacts(), 1);
  EXPECT_EQ(PressEvents(), std::vector<std::string>{"play"});
  EXPECT_EQ(clicks, 1);
  // Disabled: the decline sound at half volume, no impact, no bounce; still reported.
  b->SetInteractable(false);
  Press(centre);
  world.StepFrames(7);
  // Exact equality is fine here: a declined press starts no scaling, so the value was never
  // interpolated.
  EXPECT_EQ(Scale(b), 1);
  Release(centre);
  EXPECT_EQ(LastPlayed(), (std::pair<std::string, float>{"cat-ngao", 0.5f}));
  EXPECT_EQ(LightImpacts(), 1);
  EXPECT_EQ(PressEvents().size(), 2u);
  EXPECT_EQ(clicks, 1);
  // A press that slides off and is released elsewhere: no click, but reported.
  b->SetInteractable(true);
  Press(centre);
  world.PointerMove(away);
  // One frame dispatches the move and seven cover the 0.1 s return, all while the pointer is still
  // down.
  world.StepFrames(8);
  EXPECT_NEAR(Scale(b), 1, 1e-4f);  // the exit let it go
  Release(away);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(PressEvents().size(), 3u);
}

TEST_F(ButtonsTest, SlidingBackOntoAHeldCustomButtonPressesItAgain) {
  auto* b = MakeButton<CustomBaseButton>("b", [](CustomBaseButton& x) { x.buttonName = "again"; });
  Press(centre);
  world.PointerMove(away);
  // Both moves are queued before a frame runs. They must be handled as an exit and then an entry,
  // not merged into the last position, or the second sound and impact would not happen.
  world.PointerMove(centre);
  world.StepFrames(8);
  EXPECT_NEAR(Scale(b), 0.92f, 1e-4f);
  Release(centre);
  EXPECT_EQ(Played(), (Sounds{{"Button2", 1}, {"Button2", 1}}));
  EXPECT_EQ(LightImpacts(), 2);
}

TEST_F(ButtonsTest, AnUnnamedCustomButtonWarnsOnceAndNeverReports) {
  world.logs().Clear();
  auto* b = MakeButton<CustomBaseButton>("Nameless");
  // Logged on waking, before any tap, and built from a fixed prefix plus the object's name. The
  // same count after two taps shows that presses do not repeat it.
  EXPECT_EQ(world.logs().Count("empty-nameNameless"), 1);
  world.Tap(centre);
  world.Tap(centre);
  EXPECT_TRUE(PressEvents().empty());
  EXPECT_EQ(world.logs().Count("empty-nameNameless"), 1);
  (void)b;
  // Without a live analytics service, named buttons are not reported either.
  scene.Destroy(&TrackingManager::I()->gameObject());
  world.StepFrames(1);
  auto* named =
      MakeButton<CustomBaseButton>("named", [](CustomBaseButton& x) { x.buttonName = "x"; });
  world.Tap(centre);
  // The tap on a named button must not bring a new manager to life.
  EXPECT_EQ(scene.FindObjectOfType<TrackingManager>(true), nullptr);
  (void)named;
}

TEST_F(ButtonsTest, ColourTintDarkensChildrenWhilePressedAndWhileDisabled) {
  Image* label = nullptr;
  auto* b = MakeButton<CustomBaseButton>("b", [&](CustomBaseButton& x) {
    x.buttonName = "tint";
    x.enableColorTint = true;
    x.hoverColor = {0.5f, 0.5f, 0.5f, 1};
    label = MakeImage("label", &x.gameObject(), {0, 0}, {50, 50}, {1, 0.5f, 0.25f, 0.8f});
  });
  // A fatal assertion, because the next line reads index 1.
  ASSERT_EQ(b->maskableGraphics.size(), 2u);  // the button's image and the label
  // The label's red, green and blue come out at 0.6 of their own values, 1, 0.5 and 0.25 becoming
  // 0.6, 0.3 and 0.15, while its alpha stays 0.8.
  EXPECT_EQ(b->maskableGraphicsHoverColor[1], (Color{0.6f, 0.3f, 0.15f, 0.8f}));
  Press(centre);
  world.StepFrames(7);
  EXPECT_NEAR(label->color.r, 0.6f, 1e-4f);
  EXPECT_NEAR(label->color.a, 0.8f, 1e-4f);
  Release(centre);
  world.StepFrames(7);
  EXPECT_NEAR(label->color.r, 1, 1e-4f);
  // Not interactable: the darker look stays (the booster buttons' locked look).
  b->SetInteractable(false);
  world.StepFrames(8);
  EXPECT_NEAR(label->color.g, 0.3f, 1e-4f);
  b->SetInteractable(true);
  world.StepFrames(8);
  EXPECT_NEAR(label->color.g, 0.5f, 1e-4f);
}

TEST_F(ButtonsTest, GButtonPressesItsGraphicDownAndTintsItsList) {
  RectTransform* face = nullptr;
  auto* g = MakeButton<GButton>("g", [&](GButton& x) {
    face = MakeRect("face", &x.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10},
                    {280, 100});
    Image* faceImage = face->gameObject().AddComponent<Image>();
    // Keeps the face from catching the pointer, so the button's own image takes the hit.
    faceImage->raycastTarget = false;
    x.graphic = face;
    x.tints = {faceImage};
    x.tintColor = {0.5f, 0.5f, 0.5f, 0.5f};
    x.isScale = true;
  });
  // Added after the GButton has woken, so the GButton must look it up later than that to respect
  // its interactable state below.
  auto* button = g->gameObject().AddComponent<Button>();
  world.StepFrames(1);  // Start records the resting look
  Image* faceImage = face->gameObject().GetComponent<Image>();
  Press(centre);
  // Offset and scale jump within the press frame: 10 - 22 = -12, and 0.9. The tint is the animated
  // part and gets six more frames.
  EXPECT_EQ(face->anchoredPosition(), (Vec2{0, 10 - 22}));
  EXPECT_EQ(face->transform().localScale().x, 0.9f);
  world.StepFrames(6);
  EXPECT_NEAR(faceImage->color.a, 0.5f, 1e-4f);  // alpha included
  EXPECT_EQ(Played(), (Sounds{{"Button2", 1}}));
  EXPECT_EQ(LightImpacts(), 1);
  Release(centre);
  EXPECT_EQ(face->anchoredPosition(), (Vec2{0, 10}));
  EXPECT_EQ(face->transform().localScale().x, 1);
  world.StepFrames(6);
  EXPECT_NEAR(faceImage->color.a, 1, 1e-4f);
  // A disabled button declines and does not move.
  button->SetInteractable(false);
  Press(centre);
  EXPECT_EQ(face->anchoredPosition(), (Vec2{0, 10}));
  Release(centre);
  EXPECT_EQ(LastPlayed(), (std::pair<std::string, float>{"ui_decline", 1}));
}

TEST_F(ButtonsTest, AdvancedButtonScalesTintsAndFollowsTheHeldFinger) {
  RectTransform* face = nullptr;
  auto* a = MakeButton<AdvancedButton>("a", [&](AdvancedButton& x) {
    face = MakeRect("face", &x.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                    {280, 100});
    face->gameObject().AddComponent<Image>()->raycastTarget = false;
    x.graphic = face;
    x.isScalable = true;
    x.initScale = 1.1f;
    x.scaleTo = 0.95f;
    x.tintColor = {0.5f, 0.5f, 0.5f, 1};
  });
  a->gameObject().AddComponent<Button>();
  world.StepFrames(1);
  EXPECT_EQ(face->transform().localScale().x, 1.1f);
  // The test never fills tints; two entries match the button's own image and the face's.
  ASSERT_EQ(a->tints.size(), 2u);
  Press(centre);
  EXPECT_TRUE(a->pressedDown);
  EXPECT_EQ(face->anchoredPosition(), (Vec2{0, -22}));
  world.StepFrames(6);
  EXPECT_NEAR(face->transform().localScale().x, 0.95f, 1e-4f);
  EXPECT_NEAR(face->gameObject().GetComponent<Image>()->color.r, 0.5f, 1e-4f);
  EXPECT_TRUE(Played().empty());  // no sound of its own
  EXPECT_EQ(LightImpacts(), 1);
  world.PointerMove(away);
  world.StepFrames(7);
  EXPECT_NEAR(face->transform().localScale().x, 1.1f, 1e-4f);
  // Leaving the button restores the scale but does not end the press: pressedDown holds until the
  // release, which is why moving back shrinks the face again.
  EXPECT_TRUE(a->pressedDown);
  world.PointerMove(centre);
  world.StepFrames(7);
  EXPECT_NEAR(face->transform().localScale().x, 0.95f, 1e-4f);
  Release(centre);
  EXPECT_FALSE(a->pressedDown);
  // The impact follows the stored preference.
  world.prefs().SetInt("vibrate", 0);
  world.Tap(centre);
  // The second impact came from sliding back onto the button. With vibrate at 0 this tap adds
  // none.
  EXPECT_EQ(LightImpacts(), 2);
}

TEST_F(ButtonsTest, TheRealShadowHidesWhileHeld) {
  auto* helper = MakeButton<GButtonRealShadowHelper>(
      "s", [](GButtonRealShadowHelper& x) { x.shadow = x.gameObject().AddComponent<Shadow>(); });
  helper->gameObject().AddComponent<Button>();
  world.StepFrames(1);
  Press(centre);
  // The shadow switches within the dispatching frame, so no animation frames are needed before the
  // check.
  EXPECT_FALSE(helper->shadow->enabled());
  Release(centre);
  EXPECT_TRUE(helper->shadow->enabled());
}

}  // namespace
