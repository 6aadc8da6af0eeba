#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/WallManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "tests/core/GameFixture.h"

namespace {

// A HUD whose top panels cover a given share of the screen.
class TallHud : public GameEvents {
 public:
  float share = 0;
  // Worked out on each call, so share may be set after the component is added; 0.3 of a 1920 pixel
  // high display gives 576.
  float TopHudHeight() const override { return share * static_cast<float>(scene().display().height()); }
};

struct Screen {
  const char* name;
  const char* device;
  int width, height;
  bool screens;      // the real HUD, or a stand-in covering `hudShare` of the height
  float hudShare;
};

// The largest level (110 pairs) settled on a screen: every vertex of every object must
// show inside the screen's sides and below the HUD's top panels.
class FieldBoundsTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    const Screen& s = GetParam();
    Pelorin::Ads::AdsLimiter::ResetToDefaults();
    ResetSessionStatics();
    // The row's size is applied after the profile, so "narrowest" uses the phone profile at 823 by
    // 1920.
    world.scene().display().Apply(*engine::Display::FindProfile(s.device));
    world.scene().display().Resize(s.width, s.height);
    GameSceneOptions options;
    options.screens = s.screens;
    BuildGameScene(world.scene(), options);
    if (!s.screens) world.scene().CreateGameObject("Hud")->AddComponent<TallHud>()->share = s.hudShare;
    world.StepFrames(2);
    GameData::SetCurrentLevel(9);
    GameManager::I()->StartNewLevel(false);
    // At most 1800 frames, 30 s at 60 frames a second, so a spawn that never ends fails the
    // assertion below instead of hanging the run.
    for (int i = 0; i < 60 * 30 && GameManager::I()->IsSpawning(); ++i) world.StepFrames(1);
    ASSERT_FALSE(GameManager::I()->IsSpawning());
    world.AdvanceSeconds(4);  // the pile comes to rest
  }
  testing_support::HeadlessWorld world{3};
};

TEST_P(FieldBoundsTest, AtRestNoObjectIsCutByTheSidesOrUnderTheTopPanels) {
  const Screen& s = GetParam();
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  const float hud = GameEvents::I()->TopHudHeight();
  if (s.screens) {
    EXPECT_GT(hud, 0.08f * h) << "the level, star, clock and pause panels";
  }
  // Screen y grows upwards from the bottom edge: a 576 pixel HUD on a 1920 pixel screen leaves
  // rows up to 1344 free.
  const float hudRow = h - hud;
  engine::Camera* cam = engine::Camera::main();
  auto& live = GameLogicController::I()->DragableObjects();
  // Guards against a nearly empty field, which would pass the checks below without proving
  // anything.
  ASSERT_GE(live.size(), 200u);
  int cut = 0, under = 0, outside = 0;
  float highest = 0;
  for (DragableObject* d : live) {
    std::vector<engine::MeshFilter*> meshes;
    d->gameObject().GetComponentsInChildren(meshes);
    ASSERT_FALSE(meshes.empty());
    bool isCut = false, isUnder = false;
    for (engine::MeshFilter* m : meshes)
      for (engine::Vec3 p : m->mesh->data().positions) {
        engine::Vec3 at = cam->WorldToScreenPoint(m->transform().TransformPoint(p));
        isCut = isCut || at.x < 0 || at.x > w || at.y < 0;
        isUnder = isUnder || at.y > hudRow;
        highest = std::max(highest, at.y);
      }
    // The flags add as 0 or 1, so an object counts once however many of its vertices are outside.
    cut += isCut;
    under += isUnder;
    outside += d->IsOut();
  }
  EXPECT_EQ(cut, 0) << "objects cut by the screen's edge";
  EXPECT_EQ(under, 0) << "objects reaching under the top panels (lowest at " << hudRow << ", highest object "
                      << highest << ")";
  EXPECT_EQ(outside, 0);
  if (!s.screens) {
    EXPECT_LT(WallManager::I()->TopLimit(), WallManager::I()->ScreenBounds().z - 1)
        << "a tall HUD brings the top wall down";
  }
}

// The name becomes part of the test's name, so it must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Screens, FieldBoundsTest,
                         ::testing::Values(Screen{"phone", "phone", 1080, 1920, true, 0},
                                           Screen{"narrowest", "phone", 823, 1920, true, 0},
                                           Screen{"tablet", "tablet", 1440, 1920, true, 0},
                                           Screen{"notch", "notch", 1080, 2340, true, 0},
                                           Screen{"tallHud", "phone", 1080, 1920, false, 0.3f}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
