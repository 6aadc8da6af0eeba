#include <gtest/gtest.h>

#include "app/RenderDemo.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/render/backend/GLRenderer.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Outline.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/backend/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The demo pile drawn by the GL backend, frame by frame, in an offscreen window.
class GLRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = 540;
    options.height = 960;
    app_ = std::make_unique<WindowApp>(options);
    std::string error;
    if (!app_->Open(error)) {
      if (app_->noGl()) GTEST_SKIP() << error;
      FAIL() << error;
    }
    scene_ = std::make_unique<Scene>();
    app_->Attach(*scene_);
    BuildRenderDemo(*scene_);
    loop_ = std::make_unique<FrameLoop>(*scene_, clock_);
  }
  void TearDown() override {
    if (app_) app_->Detach();
    loop_.reset();
    scene_.reset();
    app_.reset();
  }
  const RenderStats& Frame() {
    loop_->Step();
    return scene_->GetSystem<RenderWorld>().lastStats();
  }
  // Pixels of the frame just drawn close to `c`.
  int PixelsNear(Color c) {
    std::vector<uint8_t> px = ScreenCapture::ReadPixels(app_->drawableWidth(), app_->drawableHeight());
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      int d = std::abs(px[i] - static_cast<int>(c.r * 255)) +
              std::abs(px[i + 1] - static_cast<int>(c.g * 255)) +
              std::abs(px[i + 2] - static_cast<int>(c.b * 255));
      n += d < 40;
    }
    return n;
  }

  std::unique_ptr<WindowApp> app_;
  std::unique_ptr<Scene> scene_;
  HeadlessClock clock_;
  std::unique_ptr<FrameLoop> loop_;
};

TEST_F(GLRendererTest, MakesThePlannedCallsAndSkipsShadowsOfStillCasters) {
  const RenderStats& first = Frame();
  EXPECT_EQ(first.drawCalls, first.plannedDrawCalls) << "everything is new: the full plan";
  EXPECT_GT(first.shadowDrawCalls, 0);
  EXPECT_LE(first.drawCalls, 40);
  Frame();  // the still casters go into the cached map
  const RenderStats& settled = Frame();
  EXPECT_EQ(settled.shadowDrawCalls, 0) << "nothing moved";
  EXPECT_EQ(settled.drawCalls, settled.plannedDrawCalls - settled.plannedShadowDrawCalls);
  // The held object turns every frame: once the others are cached without it, only its
  // own call is drawn over a copy of the cached map.
  Transform& held = scene_->Find(RENDER_DEMO_HELD)->transform();
  held.Rotate({0, 2, 0});
  EXPECT_GT(Frame().shadowDrawCalls, 1) << "the cache is made again without it";
  held.Rotate({0, 2, 0});
  EXPECT_EQ(Frame().shadowDrawCalls, 1);
}

TEST_F(GLRendererTest, AStillSceneIsCopiedNotDrawnAndLooksTheSame) {
  app_->renderer().SetReuseStillScene(true);
  scene_->Find("Match Particle")->SetActive(false);  // sparks would keep it moving
  Frame();
  const int full = Frame().drawCalls;  // stood still for a frame: copied after drawing
  std::vector<uint8_t> drawn = ScreenCapture::ReadPixels(app_->drawableWidth(), app_->drawableHeight());
  const RenderStats& copied = Frame();
  EXPECT_EQ(copied.shadowDrawCalls, 0);
  EXPECT_LT(copied.drawCalls, full - 4) << "the copy and the 2D layer only";
  EXPECT_EQ(ScreenCapture::ReadPixels(app_->drawableWidth(), app_->drawableHeight()), drawn);
  // A moving object is drawn again.
  scene_->Find(RENDER_DEMO_HELD)->transform().Rotate({0, 20, 0});
  EXPECT_GE(Frame().drawCalls, full - 1);
  EXPECT_NE(ScreenCapture::ReadPixels(app_->drawableWidth(), app_->drawableHeight()), drawn);
}

TEST_F(GLRendererTest, OutlineRingShowsOnlyWhileEnabled) {
  Outline* outline = scene_->Find(RENDER_DEMO_HELD)->GetComponent<Outline>();
  ASSERT_NE(outline, nullptr);
  Frame();
  int with = PixelsNear(outline->OutlineColor());
  outline->SetEnabled(false);
  Frame();
  int without = PixelsNear(outline->OutlineColor());
  // A 6-pixel ring around a toy of about 80 pixels is well over 500 pixels.
  EXPECT_GT(with - without, 500) << with << " with, " << without << " without";
}

// A turned bar and an added square drawn by the 2D layer over the pile.
class TurnedAndAdded final : public Component, public Overlay2D {
 public:
  void OnEnable() override { scene().GetSystem<RenderWorld>().AddOverlay(this); }
  void OnDisable() override {
    if (RenderWorld* w = scene().FindSystem<RenderWorld>()) w->RemoveOverlay(this);
  }
  void DrawOverlay(Draw2D& draw) override {
    // Blue under an added red: magenta. Blue under a laid red: red.
    draw.FillRect({100, 100, 60, 60}, Color(0, 0, 1));
    RectStyle added;
    added.color = Color(1, 0, 0);
    added.additive = true;
    draw.FillRect({100, 100, 60, 60}, added);
    draw.FillRect({200, 100, 60, 60}, Color(0, 0, 1));
    draw.FillRect({200, 100, 60, 60}, Color(1, 0, 0));
    // A long white bar, turned upright about its centre (300, 408).
    RectStyle bar;
    bar.color = Color::White();
    bar.rotation = 90 * DEG2RAD;
    draw.FillRect({200, 400, 200, 16}, bar);
  }
};

TEST_F(GLRendererTest, The2DLayerDrawsTurnedShapesAndAddsLight) {
  scene_->CreateGameObject("Overlay")->AddComponent<TurnedAndAdded>();
  Frame();
  const int w = app_->drawableWidth(), h = app_->drawableHeight();
  std::vector<uint8_t> px = ScreenCapture::ReadPixels(w, h);
  const float sx = static_cast<float>(w) / scene_->display().width();
  const float sy = static_cast<float>(h) / scene_->display().height();
  // The pixel at screen point (x, y), origin bottom-left.
  auto at = [&](float x, float y) {
    int col = static_cast<int>(x * sx), row = h - 1 - static_cast<int>(y * sy);
    const uint8_t* p = &px[(static_cast<size_t>(row) * w + col) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(130, 130), (std::array<int, 3>{255, 0, 255})) << "added over blue";
  EXPECT_EQ(at(230, 130), (std::array<int, 3>{255, 0, 0})) << "laid over blue";
  EXPECT_EQ(at(300, 495), (std::array<int, 3>{255, 255, 255})) << "the turned bar stands up";
  EXPECT_NE(at(385, 408), (std::array<int, 3>{255, 255, 255})) << "where the upright bar would lie";
}

}  // namespace
