/*
 * Checks the ad views as a player meets them, by what is topmost at a point and what a tap there
 * does. Each test builds its own AdsWorld, runs simulated time until the view is up, fetches the
 * view through its static accessor and taps the rectangle the view itself reports. Results are
 * then read from the view, from the recorded answers or from the shared session flag.
 */
#include <gtest/gtest.h>

#include "engine/platform/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/SessionFlag.h"
#include "services/ads/TestAdBanner.h"
#include "services/ads/TestAdCreative.h"
#include "services/platform/NativeAlert.h"
#include "tests/services/ads/AdsTestWorld.h"

#include <string>
#include <vector>

namespace ads_test {
namespace {

using Pelorin::Ads::TestAdBanner;
using Pelorin::Ads::TestAdCreative;

// A raycast that hits nothing has no object, so that is tested before the name and counts as
// false.
bool TopmostIs(AdsWorld& w, engine::Vec2 p, const std::string& name) {
  auto hit = engine::UiSystem::Of(w.world.scene()).Raycast(p);
  return hit.gameObject && hit.gameObject->name() == name;
}

TEST(AdViews, TheInterstitialCardSaysItIsATestAdAndClosesOnlyAfterItsCountdown) {
  AdsWorld w;
  w.PassPacing();
  ASSERT_TRUE(w.WaitForInterstitial());
  std::vector<bool> answers;
  w.ads->ShowInterstitial(w.Record(answers), "WinHome", false);
  w.Run(0.2);
  TestAdCreative* card = TestAdCreative::I();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->IsShowing());
  EXPECT_NE(card->PlacementText().find("WinHome"), std::string::npos);
  EXPECT_NE(card->CountdownText().find("2"), std::string::npos) << card->CountdownText();
  EXPECT_FALSE(card->CloseButtonInteractable());
  engine::Vec2 close = card->CloseButtonScreenRect().center();
  EXPECT_TRUE(TopmostIs(w, {540, 960}, "Card")) << "the card covers the game";
  w.world.Tap(close);
  w.Run(0.1);
  EXPECT_TRUE(card->IsShowing()) << "a tap during the countdown does nothing";
  // With the earlier 0.2 s and 0.1 s this makes 2.3 s since the show, past the 2 that the
  // countdown displayed.
  w.Run(2);
  EXPECT_TRUE(card->CloseButtonInteractable());
  w.world.Tap(close);
  w.Run(0.1);
  EXPECT_FALSE(card->IsShowing());
  // Comparing the whole list also catches a callback that runs twice, or one that the early tap
  // had already set off.
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST(AdViews, ARewardedVideoClosedEarlyThroughItsButtonRewardsNothing) {
  AdsWorld w;
  ASSERT_TRUE(w.WaitForRewarded());
  std::vector<bool> answers;
  w.ads->ShowRewardVideo(w.Record(answers), "FreeCoinShop");
  w.Run(1);
  TestAdCreative* card = TestAdCreative::I();
  ASSERT_TRUE(card->IsShowing());
  EXPECT_TRUE(card->CloseButtonInteractable()) << "a video may be left at any time";
  w.world.Tap(card->CloseButtonScreenRect().center());
  w.Run(1.5);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(AdViews, TheBannerFillsItsStripAtTheBottomOnEveryProfileAndATapIsAClick) {
  for (const char* device : {"phone", "notch", "tablet"}) {
    SCOPED_TRACE(device);
    AdsWorld w;
    // The profile is applied before any time runs, so the banner is measured on the device under
    // test.
    w.world.scene().display().Apply(*engine::Display::FindProfile(device));
    w.Run(1);
    TestAdBanner* banner = TestAdBanner::I();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->IsShowing());
    engine::Rect r = banner->rect()->worldRect();
    const engine::Display& d = w.world.scene().display();
    bool tablet = std::string(device) == "tablet";
    // Banner heights are in units of 1/160 inch: at 320 dpi, 50 would be 100 pixels and 90 would
    // be 180.
    EXPECT_NEAR(r.height, (tablet ? 90 : 50) * d.dpi() / 160, 1)
        << "standard banner / leaderboard, in pixels";
    EXPECT_NEAR(r.y, d.safeArea().y, 0.5) << "above the gesture bar";
    EXPECT_NEAR(r.width, static_cast<float>(d.width()), 0.5);
    engine::Rect strip = w.strip->BannerBackground->worldRect();
    EXPECT_GE(strip.yMax(), r.yMax()) << "the strip holds the banner";
    // Cleared first, so that finding it true afterwards proves the tap was taken as a click.
    Pelorin::Ads::SessionFlag::Enable = false;
    w.world.Tap(r.center());
    w.Run(0.1);
    EXPECT_TRUE(Pelorin::Ads::SessionFlag::Enable);
  }
}

TEST(AdViews, TheLoadingOverlayTakesEveryTouchWhileItShows) {
  AdsWorld w;
  w.PassPacing();
  ASSERT_TRUE(w.WaitForInterstitial());
  w.ads->ShowInterstitial([](bool) {}, "PauseHome", true);
  // A single frame is enough: the overlay must block touches from the start, before the ad itself
  // opens.
  w.world.StepFrames(1);
  EXPECT_TRUE(TopmostIs(w, {100, 1700}, "Backdrop"));
}

TEST(AdViews, TheAlertClosesWithItsButton) {
  AdsWorld w;
  NativeAlert::Show("Oops!", "There is no rewarded video available at this moment.", "OK");
  w.world.StepFrames(1);
  NativeAlert* alert = NativeAlert::I();
  ASSERT_TRUE(alert->IsShowing());
  w.world.Tap(alert->ButtonScreenRect().center());
  // No time is run after the tap, so the alert has to be closed by the time Tap returns.
  EXPECT_FALSE(alert->IsShowing());
}

}  // namespace
}  // namespace ads_test
