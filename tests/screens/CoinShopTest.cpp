#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/TimeFromEventHelper.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/DailyAllowance.h"
#include "screens/RewardedVideo.h"
#include "screens/StateShop.h"
#include "screens/StateTimeUp.h"
#include "services/platform/NoInternetController.h"
#include "tests/screens/LevelEndFixture.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Localization.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace screens_test {
namespace {

using namespace std::chrono;
using engine::PlayerPrefs;
using Outcome = RewardedVideo::Outcome;

using testing_support::ScopedTimeZone;

class CoinShopTest : public LevelEndTest {
 protected:
  StateShop* shop() { return Popup<StateShop>("Shop"); }
  void OpenShop() {
    states->LoadPopup("Shop");
    world.AdvanceSeconds(0.5);
    ASSERT_EQ(states->TopPopup(), "Shop");
  }
  void CloseShop() {
    TapOn("Shop", "ButtonClose");
    world.AdvanceSeconds(0.5);
  }
  std::string Countdown(int h, int m, int s) { return Tr("shop.countdown", DailyAllowance::Countdown(hours(h) + minutes(m) + seconds(s))); }
};

// A gift taken at 10:00 waits 05:59:59 a second later and is there again from 16:00; a
// double tap takes it once, coins and record together.
TEST_F(CoinShopTest, TheFreeGiftComesEverySixHoursAndIsTakenOnce) {
  wall.Set(system_clock::time_point{} + hours(24 * 20000 + 10));
  OpenShop();
  EXPECT_TRUE(shop()->FreeReward->IsInteractable());
  EXPECT_EQ(shop()->FreeCoinTimeText->text, Tr("shop.get"));
  TapOn("Shop", "FreeReward");
  TapOn("Shop", "FreeReward");
  EXPECT_EQ(GameData::GetGem(), 10);
  EXPECT_TRUE(TimeFromEventHelper::GetDateTimeExecuteEvent("FreeCoin").has_value());
  wall.Advance(seconds(1));
  world.AdvanceSeconds(2);  // the coins have flown in
  EXPECT_EQ(GameData::GetGem(), 10);
  EXPECT_EQ(shop()->CoinValue->text, "10");
  wall.Set(system_clock::time_point{} + hours(24 * 20000 + 10) + seconds(1));
  world.StepFrames(1);
  EXPECT_FALSE(shop()->FreeReward->IsInteractable());
  EXPECT_EQ(shop()->FreeCoinTimeText->text, Countdown(5, 59, 59));
  wall.Set(system_clock::time_point{} + hours(24 * 20000 + 16) - seconds(1));
  world.StepFrames(1);
  EXPECT_FALSE(shop()->FreeReward->IsInteractable());
  wall.Set(system_clock::time_point{} + hours(24 * 20000 + 16));
  world.StepFrames(1);
  EXPECT_TRUE(shop()->FreeReward->IsInteractable());
  EXPECT_EQ(shop()->FreeCoinTimeText->text, Tr("shop.get"));
  // A record dated after now (a clock set back) does not hold the gift back.
  wall.Advance(hours(-48));
  world.StepFrames(1);
  EXPECT_TRUE(shop()->FreeReward->IsInteractable());
}

// Ten coin videos a local calendar day, counted together with the time-up popup's: after
// the tenth the button is dead and counts down to local midnight, and the first refresh of
// the next day gives ten again — in a zone east of UTC and in one west of it.
TEST_F(CoinShopTest, TenCoinVideosADayTurnOverAtLocalMidnightInAnyZone) {
  struct Zone {
    const char* tz;
    int utcOffsetHours;
  };
  RewardedVideo::ScopedStandIn standIn(
      [](const std::string&, std::function<void(Outcome)> done) { done(Outcome::Rewarded); });
  for (Zone z : {Zone{"CST-8", 8}, Zone{"EST5", -5}}) {
    SCOPED_TRACE(z.tz);
    ScopedTimeZone zone(z.tz);
    PlayerPrefs::DeleteKey("VideoCoinCount");
    PlayerPrefs::DeleteKey("VideoCoin");
    PlayerPrefs::SetInt("diamond", 0);
    // 23:00 local time.
    wall.Set(system_clock::time_point{} + hours(24 * 20000 + 23 - z.utcOffsetHours));
    OpenShop();
    EXPECT_EQ(shop()->VideoCoinCount->text, Tr("shop.videos_left", 10));
    for (int i = 0; i < 12; ++i) {
      TapOn("Shop", "VideoReward");
      world.AdvanceSeconds(2);
    }
    EXPECT_EQ(GameData::GetGem(), 100);
    EXPECT_EQ(DailyAllowance::VideoCoinsLeft(), 0);
    EXPECT_FALSE(shop()->VideoReward->IsInteractable());
    EXPECT_FALSE(shop()->VideoCoinCount->gameObject().activeSelf());
    EXPECT_TRUE(shop()->VideoTimeText->gameObject().activeSelf());
    // The last video was recorded at 23:00: the countdown runs to local midnight.
    EXPECT_EQ(shop()->VideoTimeText->text, Countdown(1, 0, 0));
    wall.Advance(minutes(59) + seconds(59));  // 23:59:59: still today
    world.StepFrames(1);
    EXPECT_EQ(shop()->VideoTimeText->text, Countdown(0, 0, 1));
    EXPECT_FALSE(shop()->VideoReward->IsInteractable());
    CloseShop();
    // The time-up popup's own coin video counts the same allowance.
    EXPECT_EQ(states->stateTimeUp->VideoCoinCount->text, Tr("timeup.videos_left", 0));
    wall.Advance(seconds(17));  // 00:00:16 the next local day
    OpenShop();
    EXPECT_EQ(DailyAllowance::VideoCoinsLeft(), 10);
    EXPECT_TRUE(shop()->VideoReward->IsInteractable());
    EXPECT_EQ(shop()->VideoCoinCount->text, Tr("shop.videos_left", 10));
    CloseShop();
  }
}

// A video that did not pay gives nothing and counts nothing; without a video ready the
// button is dead.
TEST_F(CoinShopTest, AVideoThatDidNotPayGivesNothing) {
  {
    RewardedVideo::ScopedStandIn standIn(
        [](const std::string&, std::function<void(Outcome)> done) { done(Outcome::Declined); });
    OpenShop();
    TapOn("Shop", "VideoReward");
    world.AdvanceSeconds(2);
    EXPECT_EQ(GameData::GetGem(), 0);
    EXPECT_EQ(DailyAllowance::VideoCoinsLeft(), 10);
    EXPECT_FALSE(TimeFromEventHelper::GetDateTimeExecuteEvent("VideoCoin").has_value());
    CloseShop();
  }
  OpenShop();
  EXPECT_FALSE(shop()->VideoReward->IsInteractable());
}

// The shop opened above the time-up popup leaves the banner hidden when it closes, and
// every coin counter shows the new balance.
TEST_F(CoinShopTest, ClosingAboveTheTimeUpPopupKeepsTheBannerHidden) {
  FirebaseRemoteConfigMgr::optionLimitVideoContinue = 2;  // the coin continue
  TimeUp(2);
  TapOn("TimeUp", "ButtonCoinContinue");  // too few coins: the shop comes on top
  world.AdvanceSeconds(0.5);
  ASSERT_EQ(states->TopPopup(), "Shop");
  EXPECT_FALSE(NoInternetController::I()->BannerBackgroundShown());
  TapOn("Shop", "FreeReward");
  world.AdvanceSeconds(2);
  CloseShop();
  EXPECT_EQ(states->TopPopup(), "TimeUp");
  EXPECT_FALSE(NoInternetController::I()->BannerBackgroundShown());
  EXPECT_EQ(states->stateTimeUp->CoinValue->text, "10");
  // At home, closing the shop shows the banner again.
  states->ExitPopUpAll();
  world.AdvanceSeconds(0.5);
  OpenShop();
  CloseShop();
  EXPECT_TRUE(NoInternetController::I()->BannerBackgroundShown());
}

}  // namespace
}  // namespace screens_test
