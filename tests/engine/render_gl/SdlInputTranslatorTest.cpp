/*
 * Feeds hand-made SDL events to the translator and checks the pointer and key events that come out
 * of Input. Translate passes an event on to Input, and Dispatch then delivers one frame's worth to
 * the receivers, so both calls are needed, in that order. The fixture keeps one translator, one
 * Input and one recorder for a whole test, and whatever is held down carries over between its
 * calls.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/backend/SdlInputTranslator.h"

#include <vector>

using namespace engine;

namespace {

struct Recorder final : PointerReceiver {
  std::vector<PointerEvent> events;
  bool OnPointer(const PointerEvent& e) override {
    events.push_back(e);
    return true;
  }
};

// The event starts zeroed, so fields not set here have a known value. SDL_TOUCH_MOUSEID as which
// marks a mouse event that SDL made from a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 540 x 960 window showing a 1080 x 1920 display.
    translator.SetSizes(540, 960, 1080, 1920);
    input.SetMultiTouchEnabled(true);
    input.AddReceiver(&recorder);
  }
  // Everything the events become, over as many frames as they take.
  std::vector<PointerEvent> Send(std::vector<SDL_Event> events) {
    for (const SDL_Event& e : events) translator.Translate(e, input);
    recorder.events.clear();
    // Runs once in any case, then goes on while Input holds events back, as a press and its
    // release take separate frames. The limit of 10 ends the loop if the queue never empties.
    for (int frame = 0; frame < 10 && (frame == 0 || input.HasPending()); ++frame) input.Dispatch();
    return recorder.events;
  }
  SdlInputTranslator translator;
  Input input;
  Recorder recorder;
};

// A window pixel is two display pixels wide, positions are taken at pixel centres and y is
// flipped: (269, 479) gives x = 269.5 * 2 = 539 and y = 1920 - 479.5 * 2 = 961.
TEST_F(SdlInputTest, MouseBecomesPointerZeroInDisplayPixelsFromTheBottom) {
  auto events =
      Send({Button(SDL_MOUSEBUTTONDOWN, 0, 0), Motion(269, 479), Button(SDL_MOUSEBUTTONUP, 539, 959)});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].phase, PointerPhase::Down);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_EQ(events[0].position, (Vec2{1, 1919})) << "top-left pixel, at its centre";
  EXPECT_EQ(events[1].phase, PointerPhase::Move);
  EXPECT_EQ(events[1].position, (Vec2{539, 961}));
  EXPECT_EQ(events[2].phase, PointerPhase::Up);
  EXPECT_EQ(events[2].position, (Vec2{1079, 1}));
}

TEST_F(SdlInputTest, IgnoresWhatIsNotALeftButtonPress) {
  // A touch also arrives as finger events, so taking the mouse copy as well would press twice.
  auto events = Send({Motion(10, 10),                                       // hover
                      Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),  // other button
                      Button(SDL_MOUSEBUTTONUP, 5, 5),                      // an up never pressed
                      Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});  // from touch
  EXPECT_TRUE(events.empty());
}

TEST_F(SdlInputTest, FingersGetTheLowestFreePointerIds) {
  // Finger 77 gets id 1 and 78 gets id 2; once 77 is up, 79 gets id 1. Finger positions are
  // fractions of the window from the top, so (0.5, 0.25) becomes x = 540 and y = 0.75 * 1920 =
  // 1440.
  auto events = Send({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f),
                      Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
                      Finger(SDL_FINGERDOWN, 79, 1.0f, 0.0f)});
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].pointerId, 1);
  EXPECT_EQ(events[0].position, (Vec2{540, 1440}));
  EXPECT_EQ(events[1].pointerId, 2);
  EXPECT_EQ(events[2].phase, PointerPhase::Move);
  EXPECT_EQ(events[3].phase, PointerPhase::Up);
  EXPECT_EQ(events[4].pointerId, 1) << "the first finger's id is free again";
  EXPECT_EQ(events[4].position, (Vec2{1080, 1920}));
  // Losing focus lifts whatever is still down.
  translator.ReleaseAll(input);
  recorder.events.clear();
  input.Dispatch();
  // Fingers 78 and 79 are the two still down; 77 was lifted earlier.
  EXPECT_EQ(recorder.events.size(), 2u);
  for (const PointerEvent& e : recorder.events) EXPECT_EQ(e.phase, PointerPhase::Up);
}

// A click whose press and release SDL delivers between the same two frames.
TEST_F(SdlInputTest, AQuickClickIsDownForAWholeFrame) {
  translator.Translate(Button(SDL_MOUSEBUTTONDOWN, 100, 200), input);
  translator.Translate(Button(SDL_MOUSEBUTTONUP, 100, 200), input);
  input.Dispatch();
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].phase, PointerPhase::Down);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0)) << "held through the frame's updates";
  // The release was held back for this second frame; delivered together with the press, it would
  // have hidden the click from code that polls the button.
  input.Dispatch();
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[1].phase, PointerPhase::Up);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
}

// A 360 x 1150 window showing a 360 x 840 game between bars of 155 px.
TEST_F(SdlInputTest, PressesOnTheBarsAreDroppedAndSlidesStayOnTheGame) {
  // The game covers window rows 155 to 994 at scale 1, so row 165 becomes y = 840 - (165.5 - 155)
  // = 829.5.
  translator.SetLayout(360, 1150, Rect{0, 155, 360, 840}, 360, 840);
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<Vec2> positions;  // of the pointer events that come out
  };
  // The start of a press decides the whole gesture. Begun on a bar, its moves and release are
  // dropped too, even over the game; begun in the game, it goes on and is clamped to the edge, so
  // row 20 gives 840 and not 974.5.
  const std::vector<Case> cases = {
      {"click on the top bar", {Button(SDL_MOUSEBUTTONDOWN, 100, 100), Button(SDL_MOUSEBUTTONUP, 100, 100)}, {}},
      {"click on the bottom bar then a slide into the game",
       {Button(SDL_MOUSEBUTTONDOWN, 100, 1100), Motion(100, 500), Button(SDL_MOUSEBUTTONUP, 100, 500)},
       {}},
      {"the game's top-left pixel", {Button(SDL_MOUSEBUTTONDOWN, 0, 155), Button(SDL_MOUSEBUTTONUP, 0, 155)},
       {{0.5f, 839.5f}, {0.5f, 839.5f}}},
      {"press in the game, slide onto the top bar, release there",
       {Button(SDL_MOUSEBUTTONDOWN, 10, 165), Motion(10, 20), Button(SDL_MOUSEBUTTONUP, 10, 20)},
       {{10.5f, 829.5f}, {10.5f, 840}, {10.5f, 840}}},
      {"a finger on the bottom bar", {Finger(SDL_FINGERDOWN, 5, 0.5f, 0.99f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)},
       {}},
      {"a finger in the middle", {Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f), Finger(SDL_FINGERUP, 6, 0.5f, 0.5f)},
       {{180, 420}, {180, 420}}},
  };
  for (const Case& c : cases) {
    // The cases share one translator, and each ends with a release, so no press carries over into
    // the next.
    std::vector<PointerEvent> events = Send(c.events);
    ASSERT_EQ(events.size(), c.positions.size()) << c.what;
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].position, c.positions[i]) << c.what << " #" << i;
  }
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyAndRepeatsAreDropped) {
  translator.Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), input);
  input.Dispatch();
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
  // A repeat of 1 is SDL's auto-repeat of a held key: no new press, but the key still counts as
  // down.
  translator.Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1), input);
  input.Dispatch();
  EXPECT_FALSE(input.GetKeyDown(Key::Back));
  EXPECT_TRUE(input.GetKey(Key::Back));
  translator.Translate(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), input);
  input.Dispatch();
  EXPECT_TRUE(input.GetKeyUp(Key::Back));

  struct Case {
    SDL_Keycode code;
    Key key;
  };
  // Both ends of the letters, digits and function keys are here, to catch a range that stops one
  // short.
  for (Case c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0}, Case{SDLK_9, Key::Num9},
                 Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12}, Case{SDLK_AC_BACK, Key::Back},
                 Case{SDLK_SPACE, Key::Space}, Case{SDLK_LEFT, Key::Left}}) {
    ASSERT_TRUE(SdlInputTranslator::KeyFor(c.code).has_value()) << c.code;
    EXPECT_EQ(*SdlInputTranslator::KeyFor(c.code), c.key) << c.code;
  }
  EXPECT_FALSE(SdlInputTranslator::KeyFor(SDLK_CAPSLOCK).has_value());
}

}  // namespace
