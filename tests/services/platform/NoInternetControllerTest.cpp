/*
 * Covers the banner strip at the bottom of the screen and the notice shown when the network is
 * gone. Pure size rules are checked with plain numbers, then the controller is built in a headless
 * world and its laid-out objects are compared with them. The banner state and the reachability
 * probe are static and outlast a world, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/platform/NoInternetController.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>

namespace {

// Runs while statics are initialised, before any test. The last argument 0 keeps a value that is
// already set in the environment.
const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

TEST(NoInternetController, ATabletIsALargeScreenOfAtLeastSixAndAHalfInches) {
  struct Case {
    int w, h;
    float dpi;
    bool tablet;
  } cases[] = {
      {1080, 2340, 440, false},  // 5.9 in
      {1600, 2560, 280, true},   // 10.8 in
      {600, 799, 100, false},    // 10 in, but the longer side is under 800 px
      {800, 600, 100, true},     // exactly 800 px across, 10 in
      {1080, 1920, 0, false},    // no density reported
  };
  // The size is the diagonal in pixels divided by the density: 1080x2340 gives about 2577 px, at
  // 440 dpi 5.9 in. The 600x799 screen fails only by the one pixel missing from its longer side.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "@" << c.dpi);
    EXPECT_EQ(NoInternetController::IsTablet(c.w, c.h, c.dpi), c.tablet);
  }
}

TEST(NoInternetController, TheStripHoldsTheBannerHeightPlusAMarginOnEveryProfile) {
  // dpi x (60 or 107) / 160 x canvas height / screen height + 100, in canvas units.
  EXPECT_NEAR(NoInternetController::StripHeight(420, false, 1920, 1920), 257.5f, 1e-3);
  // The phone line above is 420 x 60 / 160 = 157.5, plus 100. This tablet is 320 x 107 / 160 =
  // 214, scaled by 1920 / 2560 to 160.5, plus 100.
  EXPECT_NEAR(NoInternetController::StripHeight(320, true, 1920, 2560), 260.5f, 1e-3);
  for (const char* device : {"phone", "notch", "tablet"}) {
    SCOPED_TRACE(device);
    testing_support::HeadlessWorld world;
    // Applied before the controller exists, so that its first frame already lays out for this
    // screen.
    world.scene().display().Apply(*engine::Display::FindProfile(device));
    auto* n = world.scene().CreateGameObject("NoInternetController")->AddComponent<NoInternetController>();
    world.StepFrames(1);
    const engine::Display& d = world.scene().display();
    float expected =
        NoInternetController::StripHeight(d.dpi(), n->IsTablet(), 1920, static_cast<float>(d.height()));
    EXPECT_NEAR(n->BannerBackground->rect().height, expected, 0.01f);
    EXPECT_NEAR(n->BannerBackground->worldRect().y, 0, 0.5f) << "at the bottom edge";
    EXPECT_TRUE(n->BannerBackgroundShown());
    n->HideBannerBackground();
    EXPECT_FALSE(n->BannerBackgroundShown());
  }
}

TEST(NoInternetController, ThePlaceholderGivesWayToALoadedBannerAndComesBackAfterAFailure) {
  // Static, so a value from an earlier test would still be there.
  NoInternetController::IS_BANNER_LOADED = false;
  testing_support::HeadlessWorld world;
  auto* n = world.scene().CreateGameObject("NoInternetController")->AddComponent<NoInternetController>();
  world.StepFrames(1);
  EXPECT_TRUE(n->BannerParent->activeSelf());
  // The static handlers take no instance, yet they have to reach the controller in the scene.
  NoInternetController::OnBannerLoaded();
  EXPECT_TRUE(NoInternetController::IS_BANNER_LOADED);
  EXPECT_FALSE(n->BannerParent->activeSelf());
  NoInternetController::OnBannerLoadFailed();
  EXPECT_FALSE(NoInternetController::IS_BANNER_LOADED);
  EXPECT_TRUE(n->BannerParent->activeSelf());
  NoInternetController::IS_BANNER_LOADED = false;
}

TEST(NoInternetController, WithoutANetworkTheNoticeFadesInStaysAndFadesOut) {
  testing_support::HeadlessWorld world;
  auto* n = world.scene().CreateGameObject("NoInternetController")->AddComponent<NoInternetController>();
  world.StepFrames(1);
  n->CheckAndShowTop();
  EXPECT_FALSE(n->Top->gameObject().activeSelf()) << "a reachable network shows nothing";
  NoInternetController::SetReachabilityProbe([] { return false; });
  EXPECT_FALSE(NoInternetController::HasInternet());
  n->CheckAndShowTop();
  EXPECT_TRUE(n->Top->gameObject().activeSelf());
  // The fade-in is over by 0.35 s. At 5.15 s the notice is still opaque, and at 5.65 s the
  // fade-out has ended.
  world.AdvanceSeconds(0.35);
  EXPECT_FLOAT_EQ(n->Top->alpha, 1);
  world.AdvanceSeconds(4.8);
  EXPECT_FLOAT_EQ(n->Top->alpha, 1) << "stays 5 s";
  world.AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(n->Top->alpha, 0);
  n->ShowTop();
  // Hiding works at once, with no frame stepped and no fade to wait for.
  n->HideTop();
  EXPECT_FALSE(n->Top->gameObject().activeSelf());
  // The probe is static; clearing it keeps the false answer out of later tests.
  NoInternetController::SetReachabilityProbe(nullptr);
}

}  // namespace
