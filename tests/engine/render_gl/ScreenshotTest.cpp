/*
 * Runs the demo through RunWindow, which writes a picture and returns an exit code, then loads the
 * picture and judges it by its pixels. The camera's background colour is copied out in the setup
 * callback, where the scene is at hand, and later serves to count pixels that nothing was drawn
 * over.
 */
#include <gtest/gtest.h>

#include "app/RenderDemo.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessWorld.h"

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// The demo scene through the real window path in screenshot mode (offscreen driver,
// 540 x 960): the PNG must show a finished frame, not a cleared or blank one.
TEST(Screenshot, DemoFrameIsDrawnAndWritten) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testing_support::TempDir dir;
  engine::WindowOptions options;
  options.width = 540;
  options.height = 960;
  options.screenshotAfter = 0.5;
  options.screenshotPath = (std::filesystem::path(dir.path()) / "demo.png").string();
  engine::Color background;
  int code = engine::RunWindow(options, [&](engine::Scene& scene) {
    BuildRenderDemo(scene);
    background = scene.Find(RENDER_DEMO_CAMERA)->GetComponent<engine::Camera>()->backgroundColor;
  });
  if (code == engine::WindowApp::EXIT_NO_GL) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_EQ(code, engine::WindowApp::EXIT_OK);

  int w = 0, h = 0, channels = 0;
  // The last argument asks for 3 channels whatever the file holds, so pixel i starts at byte i *
  // 3.
  unsigned char* pixels = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  auto channel = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  const int bg[3] = {channel(background.r), channel(background.g), channel(background.b)};
  int backgroundLike = 0;
  std::set<int> colours;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = pixels + i * 3;
    if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) < 12) ++backgroundLike;
    // Drops the low 3 bits of each channel, so that close shades count as one colour: 200 and 207
    // both become 25.
    colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
  }
  stbi_image_free(pixels);
  EXPECT_LT(backgroundLike, w * h / 10) << "most of the frame should be floor and toys";
  EXPECT_GT(colours.size(), 800u) << "a drawn scene has many colours";
}

}  // namespace
