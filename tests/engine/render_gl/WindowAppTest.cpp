/*
 * Drives the window loop end to end by pushing SDL events into the process's own queue and then
 * calling the app's Frame, which handles them and steps the scene. What the scene received is read
 * back from its input, its display, its clock and two recorders that log pauses and pointer
 * events. The fixture opens an offscreen window, attaches a scene and builds a frame loop on it;
 * teardown undoes this in the opposite direction. A machine without GL skips these tests instead
 * of failing them.
 */
#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/backend/ScreenCapture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct PauseLog final : Component {
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct PointerLog final : PointerReceiver {
  std::vector<PointerEvent> events;
  bool OnPointer(const PointerEvent& e) override {
    events.push_back(e);
    return true;
  }
};

// The window loop on SDL events pushed into its queue, in an offscreen window.
class WindowAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it has to be set before the window is
    // opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = 270;
    options.height = 480;
    options.device = "notch";
    app_ = std::make_unique<WindowApp>(options);
    std::string error;
    if (!app_->Open(error)) {
      if (app_->noGl()) GTEST_SKIP() << error;
      FAIL() << error;
    }
    scene_ = std::make_unique<Scene>();
    app_->Attach(*scene_);
    log_ = scene_->CreateGameObject("Log")->AddComponent<PauseLog>();
    scene_->input().AddReceiver(&pointers_);
    loop_ = std::make_unique<FrameLoop>(*scene_, clock_);
  }
  // Runs after a skipped or failed SetUp too, when some of the pointers are still null, hence the
  // checks. The receiver is removed and the app detached while the scene still exists, and the
  // loop goes before the scene it was built on.
  void TearDown() override {
    if (scene_) scene_->input().RemoveReceiver(&pointers_);
    if (app_) app_->Detach();
    loop_.reset();
    scene_.reset();
    app_.reset();
  }
  // SDL copies the event into its queue, so the address of the by-value parameter is enough.
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void PushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }

  std::unique_ptr<WindowApp> app_;
  std::unique_ptr<Scene> scene_;
  HeadlessClock clock_;
  std::unique_ptr<FrameLoop> loop_;
  PauseLog* log_ = nullptr;
  PointerLog pointers_;
};

TEST_F(WindowAppTest, TheDisplayTakesTheWindowSizeWithTheProfilesInsets) {
  EXPECT_EQ(scene_->display().width(), app_->drawableWidth());
  EXPECT_EQ(scene_->display().height(), app_->drawableHeight());
  EXPECT_EQ(scene_->display().profileName(), "notch");
  // The notch profile's 110 px top inset of 2340 scales with the height.
  Rect safe = scene_->display().safeArea();
  float h = static_cast<float>(scene_->display().height());
  // At a height of 480 the inset is 110 * 480 / 2340, about 22.6 px; the half pixel of tolerance
  // leaves room for rounding.
  EXPECT_NEAR(h - safe.yMax(), 110.0f * h / 2340, 0.5f);
}

TEST_F(WindowAppTest, ClicksArriveAsPointerEventsFromTheBottomLeft) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 20;
  Push(down);
  // Copies the button and position, so the release happens at the same spot as the press.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  Push(up);
  // Both events are already queued, yet this frame delivers only the press. The release is held
  // for the next one, so code that polls the button can't miss a quick click.
  ASSERT_TRUE(app_->Frame(*loop_));
  ASSERT_EQ(pointers_.events.size(), 1u) << "a click between two frames is down for a whole frame";
  EXPECT_TRUE(scene_->input().GetMouseButton(0));
  ASSERT_TRUE(app_->Frame(*loop_));
  ASSERT_EQ(pointers_.events.size(), 2u);
  float h = static_cast<float>(scene_->display().height());
  EXPECT_EQ(pointers_.events[0].phase, PointerPhase::Down);
  // Positions refer to pixel centres, and y is flipped: SDL's (10, 20) from the top left becomes
  // (10.5, h - 20.5), which is (10.5, 459.5) at a height of 480.
  EXPECT_FLOAT_EQ(pointers_.events[0].position.x, 10.5f);
  EXPECT_FLOAT_EQ(pointers_.events[0].position.y, h - 20.5f);
  EXPECT_EQ(pointers_.events[1].phase, PointerPhase::Up);
}

TEST_F(WindowAppTest, FocusLossPausesAndStopsSteppingUntilItComesBack) {
  ASSERT_TRUE(app_->Frame(*loop_));
  int frames = scene_->time().frameCount;
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(app_->Frame(*loop_));
  EXPECT_TRUE(loop_->applicationPaused());
  EXPECT_EQ(scene_->time().frameCount, frames) << "nothing steps in the background";
  // Focus and minimising are separate reasons to pause. Focus returns here while the window is
  // still minimised, so the loop must stay paused until the restore clears the second reason.
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(app_->Frame(*loop_));
  EXPECT_TRUE(loop_->applicationPaused()) << "still minimised";
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  ASSERT_TRUE(app_->Frame(*loop_));
  EXPECT_FALSE(loop_->applicationPaused());
  // The frame that handles the restore also steps, so exactly one frame is added.
  EXPECT_EQ(scene_->time().frameCount, frames + 1);
  // One pause and one resume: minimising an already paused app sends no second notice.
  EXPECT_EQ(log_->pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowAppTest, EscapeIsBackAndClosingEndsTheLoop) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  ASSERT_TRUE(app_->Frame(*loop_));
  EXPECT_TRUE(scene_->input().GetKeyDown(Key::Back));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(app_->Frame(*loop_));
}

TEST_F(WindowAppTest, AStillSceneIsDrawnOnceUntilItChangesOrTheWindowIsUncovered) {
  RenderWorld& world = scene_->GetSystem<RenderWorld>();
  // Twenty loop frames run but only the first draws, because nothing in the scene changes.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(app_->Frame(*loop_));
  EXPECT_EQ(world.framesDrawn(), 1);
  PushWindow(SDL_WINDOWEVENT_EXPOSED);
  ASSERT_TRUE(app_->Frame(*loop_));
  EXPECT_EQ(world.framesDrawn(), 2);
  // One expose event buys one redraw; the count then stands still again.
  ASSERT_TRUE(app_->Frame(*loop_));
  EXPECT_EQ(world.framesDrawn(), 2);
}

// A window wider than 3:4 shows the game in the middle, between bars.
TEST(WindowAppBars, AWideWindowPillarboxesTheGameWithBarsOfTheGivenColour) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = 900;
  options.height = 700;
  options.barColor = Color::Hex(0xff0000);
  WindowApp app(options);
  std::string error;
  if (!app.Open(error)) {
    if (app.noGl()) GTEST_SKIP() << error;
    FAIL() << error;
  }
  Scene scene;
  app.Attach(scene);
  HeadlessClock clock;
  FrameLoop loop(scene, clock);
  ASSERT_TRUE(app.Frame(loop));
  Letterbox::Area v = app.viewport();
  // At a height of 700 a 3:4 picture is 700 * 3 / 4 = 525 wide. The 375 px left over give 187.5
  // per side, cut to 187, so the picture covers x from 187 to 711.
  EXPECT_EQ(v, (Letterbox::Area{187, 0, 525, 700}));
  EXPECT_EQ(scene.display().width(), 525);
  EXPECT_EQ(scene.display().height(), 700);
  // Reads the whole drawable, bars included, while the scene's display covers only the middle
  // part.
  std::vector<uint8_t> px = ScreenCapture::ReadPixels(app.drawableWidth(), app.drawableHeight());
  auto red = [&](int x, int y) {
    // Four bytes per pixel, row by row: in a 900 px wide drawable (10, 350) starts at byte (350 *
    // 900 + 10) * 4 = 1260040.
    size_t i = (static_cast<size_t>(y) * app.drawableWidth() + x) * 4;
    return px[i] > 240 && px[i + 1] < 16 && px[i + 2] < 16;
  };
  EXPECT_TRUE(red(10, 350));
  EXPECT_TRUE(red(890, 350));
  EXPECT_FALSE(red(450, 350)) << "the game's own picture in the middle";
  // The scene is declared after the app and so is destroyed first; detaching here happens while
  // both still exist.
  app.Detach();
}

}  // namespace
