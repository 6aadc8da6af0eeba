/*
 * Checks which analytics events the game's happenings produce, with their parameters and their
 * path. The fixture runs an action, collects what TrackingManager recorded and turns it into short
 * text, so a whole sequence is compared at once. Some rules depend on counters kept in
 * PlayerPrefs, so the order and number of calls inside a test matter. Play time is driven by a
 * fake clock, which lets minutes and days pass without waiting.
 */
#include <gtest/gtest.h>

#include "data/TimeFromEventHelper.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/AdImpressionData.h"
#include "services/analytics/GameEventLog.h"
#include "services/analytics/TrackingManager.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using engine::PlayerPrefs;
using namespace std::chrono;

namespace {

// "name{k=v,...}@path" for one queued event, so whole sequences compare as text.
std::string Describe(const AnalyticsEvent& e) {
  // A full example is fb_mobile_spent_credits{reason='TimeUp'}@social+120.000000. Parameters
  // appear in the order of the container that holds them.
  std::string s = e.name;
  if (!e.params.empty()) {
    s += "{";
    for (const auto& [k, v] : e.params) {
      s += k + "=";
      // Strings get quotes and numbers do not, so level='7' and level=7 stay different in a
      // comparison.
      if (auto* t = std::get_if<std::string>(&v))
        s += "'" + *t + "'";
      else if (auto* i = std::get_if<long long>(&v))
        s += std::to_string(*i);
      else if (auto* d = std::get_if<double>(&v))
        s += std::to_string(*d);
      else
        s += std::get<bool>(v) ? "true" : "false";
      s += ",";
    }
    // Every parameter ended with a comma; the last one is overwritten by the closing brace.
    s.back() = '}';
  }
  // Indexed by the value of AnalyticsPath, so the list must follow the order of the enum and have
  // an entry for each value. The first value adds no suffix.
  const char* paths[] = {"", "@limited", "@direct", "@social"};
  s += paths[static_cast<int>(e.path)];
  // std::to_string prints a floating-point number with six decimals, which is why 120 shows as
  // +120.000000.
  if (e.valueToSum) s += "+" + std::to_string(*e.valueToSum);
  return s;
}

// Session tracking and the reachability probe are static and would leak into the next test, so
// both are put back. The clock must be declared before installed, which refers to it. The
// destructor body runs before the members go, so the reset happens with the fake clock still in
// place.
class GameEventLogTest : public ::testing::Test {
 protected:
  GameEventLogTest() { GameEventLog::ResetSessionTracking(); }
  ~GameEventLogTest() override {
    GameEventLog::SetReachabilityProbe(nullptr);
    GameEventLog::ResetSessionTracking();
  }
  // Clears the record first, so the result holds the events of this one action. State the action
  // stores, such as counters, stays for the next call.
  std::vector<std::string> Sent(const std::function<void()>& act) {
    TrackingManager::I()->ClearRecorded();
    act();
    std::vector<std::string> out;
    for (const auto& e : TrackingManager::I()->recorded()) out.push_back(Describe(e));
    return out;
  }

  testing_support::HeadlessWorld world;
  // The fake time starts at 09:00 on 1 May 2024; the play time test later moves it to the
  // following day.
  engine::FakeWallClock clock{system_clock::time_point(sys_days(year(2024) / 5 / 1) + hours(9))};
  engine::ScopedWallClock installed{clock};
};

using Names = std::vector<std::string>;

TEST_F(GameEventLogTest, EachHappeningSendsItsEventsOnItsPath) {
  struct Row {
    const char* what;
    std::function<void()> act;
    Names expected;
  };
  // All rows run in order in one world, so anything a row stores is still there for the rows after
  // it. Pairs of rows mark the edges of a rule: fail counts 1 and 15 send while 0 and 16 do not,
  // and session 5 sends while 6 does not. Boosters 0 and 1 also go out on the limited path,
  // whereas booster 2 does so only when its second argument is true.
  const std::vector<Row> rows = {
      {"level start", [] { GameEventLog::TrackLevelStart(7); }, {"level_start{level='7'}"}},
      {"level end",
       [] { GameEventLog::TrackLevelEnd(7, false); },
       {"level_end{level='7',success=false}"}},
      {"start", [] { GameEventLog::TrackStartLevel(6); }, {"START{level='6'}"}},
      {"clear", [] { GameEventLog::TrackClearLevel(6); }, {"Clear{level='6'}"}},
      {"duration",
       [] { GameEventLog::TrackLevelCompleteWithDuration(64, 12.5f); },
       {"Level64ObjectsComplete{Duration='12.5'}"}},
      {"whole duration",
       [] { GameEventLog::TrackLevelCompleteWithDuration(8, 3.0f); },
       {"Level8ObjectsComplete{Duration='3'}"}},
      {"tutorial",
       [] { GameEventLog::LogCompleteTutorialEvent(0); },
       {"CompletedTutorial@limited"}},
      {"achieved",
       [] { GameEventLog::LogAchieveLevelEvent("10"); },
       {"AchievedLevel{level='10'}@limited"}},
      {"fail 1", [] { GameEventLog::TrackFailTime(1); }, {"FAIL_X_TIMES{fail_count='1'}"}},
      {"fail 15", [] { GameEventLog::TrackFailTime(15); }, {"FAIL_X_TIMES{fail_count='15'}"}},
      {"fail 16", [] { GameEventLog::TrackFailTime(16); }, {}},
      {"fail 0", [] { GameEventLog::TrackFailTime(0); }, {}},
      {"restart at pause", GameEventLog::TrackRestartAtPause, {"PAUSE_RESTART"}},
      {"restart at fail", GameEventLog::TrackRestartAtFail, {"FAIL_RESTART"}},
      {"next", GameEventLog::TrackNextLevel, {"COMPLETE_NEXT"}},
      {"skip coin",
       [] { GameEventLog::TrackSkipLevel(true); },
       {"SKIP_NORMAL_LEVEL", "SKIP_LEVEL_COIN"}},
      {"skip video",
       [] { GameEventLog::TrackSkipLevel(false); },
       {"SKIP_NORMAL_LEVEL", "SKIP_LEVEL_VIDEO"}},
      {"rate", GameEventLog::LogRate, {"Rated@limited"}},
      {"spend credits",
       [] { GameEventLog::LogSpendCreditsEvent("TimeUp", 120); },
       {"fb_mobile_spent_credits{reason='TimeUp'}@social+120.000000"}},
      {"session 5", [] { GameEventLog::LogSession(5); }, {"user_play_SS5@direct"}},
      {"session 6", [] { GameEventLog::LogSession(6); }, {}},
      {"session 500", [] { GameEventLog::LogSession(500); }, {"user_play_SS500@direct"}},
      {"coin continue", GameEventLog::TrackCoinContinue, {"CoinContinue"}},
      {"game over", GameEventLog::TrackGameOver, {"GAME_OVER"}},
      {"star chest", [] { GameEventLog::TrackClaimChest(true); }, {"ClaimStarChest"}},
      {"level chest", [] { GameEventLog::TrackClaimChest(false); }, {"ClaimLevelChest"}},
      {"star normal", GameEventLog::TrackStarRewardNormal, {"MULTI_NORMAL"}},
      {"star video 4", [] { GameEventLog::TrackStarRewardVideo(4); }, {"ua_claim_star_video_4"}},
      {"star video 2", [] { GameEventLog::TrackStarRewardVideo(2); }, {}},
      {"buy hint", [] { GameEventLog::TrackBuyBooster(0, false); }, {"BuyHint", "BuyHint@limited"}},
      {"buy freeze", [] { GameEventLog::TrackBuyBooster(1, false); },
       {"BuyFreeze", "BuyFreeze@limited"}},
      {"buy magnet", [] { GameEventLog::TrackBuyBooster(2, false); }, {"BuyMagnet"}},
      {"buy time", [] { GameEventLog::TrackBuyBooster(3, false); }, {"BuyExtraTime"}},
      {"shop magnet", [] { GameEventLog::TrackBuyBooster(2, true); },
       {"BuyMagnet", "BuyMagnet@limited"}},
      {"not now", GameEventLog::TrackNotNowATT, {"NotNowATTClicked"}},
      {"reask", [] { GameEventLog::TrackReaskATT(true); }, {"ShowReaskATT{allow='true'}"}},
      {"online", GameEventLog::CheckInternetAndTrack, {"PlayWithInternet"}},
      {"offline",
       [] {
         // The probe stays installed until the fixture is destroyed, so the online row has to come
         // before this one.
         GameEventLog::SetReachabilityProbe([] { return false; });
         GameEventLog::CheckInternetAndTrack();
       },
       {"PlayWithoutInternet"}},
  };
  // A mismatch prints the row's label and the loop goes on, so one run shows all the rows that
  // differ.
  for (const auto& row : rows) EXPECT_EQ(Sent(row.act), row.expected) << row.what;
}

TEST_F(GameEventLogTest, CompleteLevelAndMatchSpeedFollowTheirRules) {
  // Sends one clear of level n and returns its events. Levels 21 and 25 send nothing, being above
  // 20 and not milestones, while 100 is one.
  auto complete = [&](int n) { return Sent([n] { GameEventLog::TrackCompleteLevel(n); }); };
  EXPECT_EQ(complete(3), Names{"CompleteLevel3"});
  // 10, 15 and 20 are both "up to 20" and milestones: each clear sends them once.
  EXPECT_EQ(complete(10), Names{"CompleteLevel10"});
  EXPECT_EQ(complete(15), Names{"CompleteLevel15"});
  EXPECT_EQ(complete(20), Names{"CompleteLevel20"});
  EXPECT_EQ(complete(21), Names{});
  EXPECT_EQ(complete(25), Names{});
  EXPECT_EQ(complete(100), Names{"CompleteLevel100"});

  // The speed is seconds used per matched object: 12 seconds for 10 objects gives 1.2. The level
  // is counted from zero, so 2 appears as level_3 in the text.
  auto speed = [&](float used, int objects, int level) {
    return Sent([=] { GameEventLog::TrackMatchSpeed(used, objects, level); });
  };
  EXPECT_EQ(speed(30, 10, 0), Names{});  // the tutorial
  EXPECT_EQ(speed(12, 10, 2), Names{"MATCH_SPEED_BEFORE_5{speed='level_3_1.2'}"});
  EXPECT_EQ(speed(25, 20, 3),
            Names{"MATCH_SPEED_BEFORE_5{speed='level_4_1.3'}"});  // 1.25 rounds up
  // The same 2.5 goes out under three names, so the level alone picks the group: 4 is easy, 5
  // medium and 9 hard.
  EXPECT_EQ(speed(40, 16, 4), Names{"MATCH_SPEED_EASY{speed='2.5'}"});
  EXPECT_EQ(speed(40, 16, 5), Names{"MATCH_SPEED_MEDIUM{speed='2.5'}"});
  EXPECT_EQ(speed(40, 16, 9), Names{"MATCH_SPEED_HARD{speed='2.5'}"});
  // With no objects there is nothing to divide by, and no event is sent.
  EXPECT_EQ(speed(40, 0, 9), Names{});
}

TEST_F(GameEventLogTest, StoredCountersSendMilestonesOnce) {
  std::vector<int> timeUpMilestones, continueMilestones;
  // Going on to 22 shows that the counts between milestones, and the two after 20, send nothing.
  for (int i = 1; i <= 22; ++i) {
    auto sent = Sent(GameEventLog::TrackTimeUp);
    if (!sent.empty()) {
      EXPECT_EQ(sent, Names{"TimeUp_" + std::to_string(i)});
      timeUpMilestones.push_back(i);
    }
  }
  EXPECT_EQ(timeUpMilestones, (std::vector<int>{5, 10, 15, 20}));
  // Each call raises the stored count, including the 18 that sent no event.
  EXPECT_EQ(PlayerPrefs::GetInt("TimeUpCount"), 22);

  // Coin and video continues share one count: the coin one is the first, so the video one after it
  // is the second and adds Continue_2. Without a milestone a call sends two events.
  EXPECT_EQ(Sent([] { GameEventLog::TrackContinue(true); }),
            (Names{"CONTINUE_GAME{continue_type='coin'}", "CONTINUE"}));
  EXPECT_EQ(Sent([] { GameEventLog::TrackContinue(false); }),
            (Names{"CONTINUE_GAME{continue_type='video'}", "Continue_2", "CONTINUE"}));
  // Starts at 3 because the two calls above are already counted. Three events mark a milestone,
  // and 12 shows that the series stops after 10.
  for (int i = 3; i <= 12; ++i) {
    if (Sent([] { GameEventLog::TrackContinue(false); }).size() == 3)
      continueMilestones.push_back(i);
  }
  EXPECT_EQ(continueMilestones, (std::vector<int>{4, 6, 8, 10}));
}

TEST_F(GameEventLogTest, StarVideoAtThreeCountsItsOwnMilestones) {
  std::vector<int> milestones;
  for (int i = 1; i <= 11; ++i) {
    auto sent = Sent([] { GameEventLog::TrackStarRewardVideo(3); });
    ASSERT_EQ(sent.front(), "ua_claim_star_video_3");
    // The milestone event comes second and carries the count; on other calls the claim event
    // stands alone.
    if (sent.size() == 2) {
      EXPECT_EQ(sent[1], "StarVideo3_" + std::to_string(i));
      milestones.push_back(i);
    }
  }
  // The series is uneven: 7, 8, 9 and 11 send no milestone.
  EXPECT_EQ(milestones, (std::vector<int>{3, 4, 5, 6, 10}));
  // Other multipliers do not count.
  Sent([] { GameEventLog::TrackStarRewardVideo(5); });
  // Still 11 after the call with multiplier 5.
  EXPECT_EQ(PlayerPrefs::GetInt("starVideo3Count"), 11);
}

TEST_F(GameEventLogTest, ImpressionRevenueBecomesTwoEventsWithMicros) {
  AdImpressionData d;
  d.adUnit = "interstitial";
  d.adNetwork = "simnet";
  d.instanceName = "inst";
  d.revenue = 0.0125;
  TrackingManager::I()->ClearRecorded();
  GameEventLog::ImpressionSuccessEvent(&d);
  // A null impression is accepted and adds no event, so the total below stays at two.
  GameEventLog::ImpressionSuccessEvent(nullptr);
  const auto& sent = TrackingManager::I()->recorded();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "ad_revenue_sdk");
  // Micros are millionths: 0.0125 times 1000000 is 12500. std::get throws if the parameter is held
  // as another type, so these lines check the type as well.
  EXPECT_DOUBLE_EQ(std::get<double>(sent[0].params.at("valuemicros")), 12500.0);
  EXPECT_DOUBLE_EQ(std::get<double>(sent[0].params.at("value")), 0.0125);
  EXPECT_EQ(std::get<std::string>(sent[0].params.at("country")), "");  // absent: empty
  EXPECT_EQ(std::get<long long>(sent[0].params.at("conversion_value")), 0);
  EXPECT_EQ(sent[1].name, "ad_impression");
  EXPECT_EQ(std::get<std::string>(sent[1].params.at("ad_source")), "simnet");
  EXPECT_EQ(std::get<std::string>(sent[1].params.at("ad_format")), "interstitial");
  // The test never sets a currency on d, so USD has to come from the code being tested.
  EXPECT_EQ(std::get<std::string>(sent[1].params.at("currency")), "USD");
}

// The argument is true when the game loses focus and false when it starts or returns. A loss of
// focus adds the time since the last return to the stored total, and a return on a new day reports
// that total and clears it.
TEST_F(GameEventLogTest, PlayTimeIsCountedInTheForegroundAndReportedOncePerDay) {
  // Start of the game (a report for "no report yet", of nothing), then the first loss
  // of focus, which adds nothing.
  EXPECT_EQ(Sent([] { GameEventLog::TrackSessionDuration(false); }), Names{});
  EXPECT_TRUE(PlayerPrefs::HasKey("SessionDurationFlag"));
  clock.Advance(minutes(5));
  GameEventLog::TrackSessionDuration(true);
  // The default of -1 tells a stored zero apart from a missing key. The five minutes before the
  // first loss of focus are not counted.
  EXPECT_EQ(PlayerPrefs::GetFloat("SessionDuration", -1), 0.0f);
  // Foreground periods add up; background time does not.
  for (int period : {10, 14}) {
    GameEventLog::TrackSessionDuration(false);
    clock.Advance(minutes(period));
    GameEventLog::TrackSessionDuration(true);
    clock.Advance(hours(1));
  }
  // Ten and fourteen minutes make 24, stored as 1440 seconds; the hour after each period is left
  // out.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SessionDuration"), 24 * 60);
  // The next day the 24 minutes are reported as the nearest checkpoint, and the total restarts.
  clock.Set(system_clock::time_point(sys_days(year(2024) / 5 / 2) + hours(8)));
  // 24 is four away from 20 and six away from 30, so DUR_20 is sent.
  EXPECT_EQ(Sent([] { GameEventLog::TrackSessionDuration(false); }), Names{"DUR_20"});
  EXPECT_EQ(PlayerPrefs::GetFloat("SessionDuration", -1), 0.0f);
  // A loss of focus on the same day sends no report.
  EXPECT_EQ(Sent([] { GameEventLog::TrackSessionDuration(true); }), Names{});

  struct Row {
    float minutes;
    Names expected;
  };
  // 26 is closer to 30 than to 20, 70 is cut to 60, and 15 is too short to be reported. 57.5 lies
  // halfway between 55 and 60 and takes the lower one.
  for (Row r :
       std::vector<Row>{{26, {"DUR_30"}}, {70, {"DUR_60"}}, {15, {}}, {57.5f, {"DUR_55"}}}) {
    PlayerPrefs::SetFloat("SessionDuration", r.minutes * 60);
    // A full day forward puts each row on a new date; without it the once-a-day rule would hold
    // the report back.
    clock.Advance(hours(24));
    EXPECT_EQ(Sent([] { GameEventLog::TrackSessionDuration(false); }), r.expected) << r.minutes;
    // The total is cleared even for the 15 minutes that sent no event.
    EXPECT_EQ(PlayerPrefs::GetFloat("SessionDuration", -1), 0.0f) << r.minutes;
  }
}

}  // namespace
