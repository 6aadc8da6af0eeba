/*
 * Checks the popup shown when a level runs out of time: which ways to continue it offers, what
 * they cost and how giving up leads to Fail. The offers depend on static remote values, on the
 * stored coins and on daily records, so a test sets these before it opens the popup. Two clocks
 * are in play: the world's time moves animations and button delays, while the wall clock decides
 * what counts as today. Results are read from visible elements, the popup stack and the stored
 * coin balance.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/DailyAllowance.h"
#include "screens/StateTimeUp.h"
#include "tests/screens/LevelEndFixture.h"

namespace screens_test {
namespace {

class TimeUpTest : public LevelEndTest {
 protected:
  // The lookup ends in a dynamic_cast, so a popup of another type under this name would give null.
  StateTimeUp* timeUp() { return Popup<StateTimeUp>("TimeUp"); }
};

// Which continue options the popup lays out, by the remote option, the two-option switch
// and whether today's free video continue was already taken.
TEST_F(TimeUpTest, TheContinueOptionsFollowTheRemoteValuesAndTheDay) {
  // Option 0 offers the free part with its banner until today's use, then the coin part; option 1
  // keeps the free part even when used, without the banner; option 2 goes straight to the coin
  // part. The two-option switch adds a coin button inside the free part only. The background sits
  // at 226 when the free part holds a banner or that button, and at 122.1 otherwise, as in the row
  // with option 1 and one option.
  struct Case {
    int option;
    bool twoOptions;
    bool freeUsedToday;
    bool freePart, dailyBanner, coinInFreePart, coinPart, videoCoins;
    float backgroundY;
  } cases[] = {
      {0, true, false, true, true, true, false, false, 226},
      {0, false, false, true, true, false, false, false, 226},
      {0, true, true, false, false, false, true, true, 122.1f},
      {1, true, true, true, false, true, false, false, 226},
      {1, false, false, true, false, false, false, false, 122.1f},
      {2, true, false, false, false, false, true, true, 122.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option) + (c.twoOptions ? " two" : " one") +
                 (c.freeUsedToday ? " used" : " fresh"));
    FirebaseRemoteConfigMgr::optionLimitVideoContinue = c.option;
    FirebaseRemoteConfigMgr::continueWithTwoOption = c.twoOptions;
    // Removes the record an earlier row may have left, so that each row decides for itself whether
    // the day is used.
    engine::PlayerPrefs::DeleteKey("dailyFree");
    if (c.freeUsedToday) TimeFromEventHelper::OnEventExecute("dailyFree");
    states->LoadPopup("TimeUp");
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(Shown("TimeUp", "FreePart"), c.freePart);
    EXPECT_EQ(Shown("TimeUp", "DailyFreeBanner"), c.dailyBanner);
    EXPECT_EQ(Shown("TimeUp", "ButtonCoinContinueFreePart"), c.coinInFreePart);
    EXPECT_EQ(Shown("TimeUp", "CoinPart"), c.coinPart);
    EXPECT_EQ(Shown("TimeUp", "VideoReward"), c.videoCoins);
    EXPECT_FLOAT_EQ(timeUp()->RBackground->anchoredPosition().y, c.backgroundY);
    // The popup must be off the stack before the next row, because loading a name that is still
    // showing is refused.
    states->ExitPopUp();
    world.AdvanceSeconds(0.5);
  }
}

TEST_F(TimeUpTest, AFreeContinueRecordDatedInTheFutureDoesNotCountAsToday) {
  // Moves the wall clock 400 days ahead, records the use there and comes back, which leaves a
  // record later than now.
  wall.Advance(std::chrono::hours(24 * 400));
  TimeFromEventHelper::OnEventExecute("dailyFree");
  wall.Advance(-std::chrono::hours(24 * 400));
  TimeUp();
  EXPECT_TRUE(Shown("TimeUp", "DailyFreeBanner"));
}

TEST_F(TimeUpTest, NoThanksWakesAfterTwoSecondsAndWithStarsFirstShowsWhatIsLost) {
  TimeUp(2, 12);
  TapOn("TimeUp", "ButtonNoThanks");
  world.AdvanceSeconds(0.3);
  EXPECT_EQ(states->TopPopup(), "TimeUp") << "dead for the first 2 s";
  // Together with the 0.3 s above this passes the 2 s delay, so the next tap counts. It only opens
  // the panel that names the 12 stars at stake; the tap after it gives up for good.
  world.AdvanceSeconds(2);
  TapOn("TimeUp", "ButtonNoThanks");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->TopPopup(), "TimeUp");
  EXPECT_TRUE(timeUp()->LoseStarPanelOpen());
  EXPECT_NE(timeUp()->textStarLoseQuantity->text.find("12"), std::string::npos);
  TapOn("TimeUp", "ButtonNoThanks");
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"Fail"});
}

// With nothing to lose the star panel is skipped, and a single tap leads to Fail.
TEST_F(TimeUpTest, WithoutStarsTheFirstNoThanksFails) {
  TimeUp(2, 0);
  world.AdvanceSeconds(2.5);
  TapOn("TimeUp", "ButtonNoThanks");
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"Fail"});
}

// A double tap on either coin button pays once and resumes the level once, with 60 s; the
// shield stays up until the level runs again.
TEST_F(TimeUpTest, ACoinContinuePaysOnceHoweverOftenItIsTapped) {
  for (const char* button : {"ButtonCoinContinueFreePart", "ButtonCoinContinue"}) {
    SCOPED_TRACE(button);
    // Each button is laid out by a different option: ButtonCoinContinue belongs to the coin part
    // of option 2, the other one to the free part of option 1.
    FirebaseRemoteConfigMgr::optionLimitVideoContinue = std::string(button) == "ButtonCoinContinue" ? 2 : 1;
    GameData::SetCurrentLevel(2);
    // A continue costs 100, so 130 must end at 30. A further tap taken as a new purchase would
    // find too few coins and bring up the shop, which the empty popup stack below rules out.
    engine::PlayerPrefs::SetInt("diamond", 130);
    TimeUp();
    Tap2("TimeUp", button);
    TapOn("TimeUp", button);
    EXPECT_EQ(GameData::GetGem(), 30);
    EXPECT_TRUE(states->IsShieldOn());
    world.AdvanceSeconds(0.2);
    EXPECT_TRUE(states->IsShieldOn()) << "held while the payment is shown";
    EXPECT_TRUE(gm->DisableTouch());
    world.AdvanceSeconds(0.6);
    EXPECT_TRUE(states->showingPopups().empty());
    EXPECT_FALSE(gm->DisableTouch());
    // The level resumed with 60 s and has been running for a moment, so the check leaves some
    // room.
    EXPECT_GT(clock->RemainTime(), 58);
    EXPECT_EQ(GameData::GetGem(), 30);
    // Paying with coins must not ask for a video as well.
    EXPECT_EQ(Requests("MoreTime"), 0);
  }
}

TEST_F(TimeUpTest, TooFewCoinsOpenTheShopOnTopAndTheTimeUpStays) {
  FirebaseRemoteConfigMgr::optionLimitVideoContinue = 2;
  // One coin short of the price of 100.
  engine::PlayerPrefs::SetInt("diamond", 99);
  TimeUp();
  TapOn("TimeUp", "ButtonCoinContinue");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->showingPopups(), (std::vector<std::string>{"TimeUp", "Shop"}));
  EXPECT_EQ(GameData::GetGem(), 99);
}

// No video is ready (the ads facade answers "not shown"): the video buttons are dead, and
// a video continue asked for anyway keeps the popup open and says so; it is no decline.
TEST_F(TimeUpTest, AContinueVideoThatCannotBeShownIsNoDecline) {
  TimeUp();
  world.AdvanceSeconds(0.6);
  EXPECT_FALSE(timeUp()->VideoContinue->IsInteractable());
  // Calls the handler directly, since a tap cannot get through the dead button.
  timeUp()->OnVideoRewardClicked();
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"TimeUp"});
  EXPECT_TRUE(Shown("TimeUp", "NoVideoText"));
  // Looks at the history and not the stack, so a Fail that opened and closed again would be
  // noticed too.
  EXPECT_EQ(Opened("Fail"), 0);
}

// The coin-video counter reads a damaged count as the nearest sane one; used up, it counts
// down to the next day as hh:mm:ss; a new day clears the count.
TEST_F(TimeUpTest, CoinVideosLeftAndTheCountdownToTheNextDay) {
  FirebaseRemoteConfigMgr::optionLimitVideoContinue = 2;
  // The daily limit is 10 and the stored count is held between 0 and 10 before subtracting: 3
  // leaves 7, -5 is read as 0 and leaves 10, 1000000 is read as 10 and leaves 0.
  struct Case {
    int stored;
    int left;
  } cases[] = {{0, 10}, {3, 7}, {10, 0}, {-5, 10}, {1000000, 0}};
  for (const Case& c : cases) {
    engine::PlayerPrefs::SetInt(DailyAllowance::KEY_VIDEO_COIN_COUNT, c.stored);
    EXPECT_EQ(DailyAllowance::VideoCoinsLeft(), c.left) << c.stored;
  }
  // Dates the coin videos as today's, so the full count set next belongs to the current day and is
  // not cleared as an old one.
  TimeFromEventHelper::OnEventExecute("VideoCoin");
  engine::PlayerPrefs::SetInt(DailyAllowance::KEY_VIDEO_COIN_COUNT, 10);
  TimeUp();
  world.AdvanceSeconds(0.6);
  EXPECT_TRUE(Shown("TimeUp", "InactivePart"));
  EXPECT_FALSE(timeUp()->VideoReward->IsInteractable());
  const std::string& countdown = timeUp()->VideoTimeText->text;
  // The length is asserted first, because the checks below index into the text.
  ASSERT_EQ(countdown.size(), 8u) << countdown;
  EXPECT_EQ(countdown[2], ':');
  EXPECT_EQ(countdown[5], ':');
  EXPECT_EQ(DailyAllowance::Countdown(std::chrono::seconds(3 * 3600 + 4 * 60 + 5)), "03:04:05");
  // Time already past is shown as zero, not as a negative countdown.
  EXPECT_EQ(DailyAllowance::Countdown(std::chrono::seconds(-20)), "00:00:00");
  // 36 hours cross at least one midnight whatever the starting hour.
  wall.Advance(std::chrono::hours(36));
  world.AdvanceSeconds(0.6);
  // The default of -1 tells a deleted key from a count reset to 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(DailyAllowance::KEY_VIDEO_COIN_COUNT, -1), -1) << "deleted";
  EXPECT_TRUE(Shown("TimeUp", "ActivePart"));
}

}  // namespace
}  // namespace screens_test
