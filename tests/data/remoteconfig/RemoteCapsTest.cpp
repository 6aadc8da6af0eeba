// Hostile remote values: what `config check` accepts can be played. Values beyond
// the caps are rejected (the previous value stays) or, inside the custom level
// rules, reported and used at the level limit.
#include <gtest/gtest.h>

#include "core/ClockController.h"
#include "core/Constant.h"
#include "core/LevelHelper.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "tests/data/remoteconfig/RemoteDocumentFixture.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>
#include <functional>

using Mgr = FirebaseRemoteConfigMgr;
using Json = nlohmann::ordered_json;

namespace {

// Each document is applied over the built-in values.
class RemoteCaps : public remoteconfig_test::RemoteDocumentTest {
 protected:
  // Hides the fixture's Apply, so a plain call in these tests includes the reset; the qualified
  // call inside reaches the fixture's version instead of calling itself.
  std::vector<Mgr::KeyReport> Apply(const Json& doc) {
    Mgr::ResetToBuiltInDefaults();
    return RemoteDocumentTest::Apply(doc);
  }
  // A key without a report counts as not rejected, and the pointer is tested before its status is
  // read.
  static bool Rejected(const std::vector<Mgr::KeyReport>& reports, const std::string& key) {
    const Mgr::KeyReport* r = Find(reports, key);
    return r && r->status == Mgr::KeyReport::Status::Rejected;
  }
};

TEST_F(RemoteCaps, ValuesBeyondTheCapsAreRejected) {
  // Several rows sit on either side of a cap: 10 passes and 10.5 does not, and 120 repeats pass
  // where 121 do not. For a rejected row, uses checks that the built-in value is still there. In
  // 1|3600|9999999999 the first two parts are acceptable, so the third alone has to sink the whole
  // text.
  struct Case {
    const char* key;
    Json value;
    bool rejected;
    std::function<bool()> uses;
  } cases[] = {
      {"PercentTimeLevel", 1.8e19, true, [] { return Mgr::percentTimeLevel == 0.5f; }},
      {"PercentTimeLevel", 10, false, [] { return Mgr::percentTimeLevel == 10.0f; }},
      {"PercentTimeLevel", 10.5, true, [] { return Mgr::percentTimeLevel == 0.5f; }},
      {"MinTimeMatchObject", 1e30, true, [] { return Mgr::minTimeMatchObject == 2.0f; }},
      {"MinTimeMatchObject", 60, false, [] { return Mgr::minTimeMatchObject == 60.0f; }},
      {"RepeatObject", "1,2147483647", true, [] { return Mgr::loopObjectInLevel == 1; }},
      {"RepeatObject", "99999999999,3", true, [] { return !Mgr::enableRepeatObject; }},
      {"RepeatObject", "1,120", false, [] { return Mgr::enableRepeatObject && Mgr::loopObjectInLevel == 120; }},
      {"RepeatObject", "1,121", true, [] { return Mgr::loopObjectInLevel == 1; }},
      {"OptionLevelFail", "1|2147483647|0", true, [] { return Mgr::bonusTime == 0; }},
      {"OptionLevelFail", "1|3600|9999999999", true, [] { return Mgr::enableSkip == 0; }},
      {"OptionLevelFail", "2000000|5|1", true, [] { return Mgr::minLevelFailCount == 1; }},
      {"OptionLevelFail", "3|3600|1", false,
       [] { return Mgr::minLevelFailCount == 3 && Mgr::bonusTime == 3600 && Mgr::enableSkip == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    auto reports = Apply(Json{{c.key, c.value}});
    EXPECT_EQ(Rejected(reports, c.key), c.rejected);
    EXPECT_TRUE(c.uses());
  }
}

TEST_F(RemoteCaps, CustomTimesAndCountsBeyondALevelAreReportedAndCapped) {
  // Level 5 exceeds both limits and from20 only the time limit, which makes the three problems
  // expected below. The level-wide 40 and 300 are within bounds.
  Json rules = {{"level", {{"count", {40}}, {"time", {300}},
                           {"5", {{"count", {1000}}, {"time", {1000000}}}},
                           {"from20", {{"count", {60}}, {"time", {2147483647}}}}}}};
  Apply(Json{{"CustomLevel", rules.dump()}});
  ASSERT_TRUE(Mgr::CustomLevelData);
  ASSERT_EQ(Mgr::customLevelProblems.size(), 3u);
  // The order matters to these indexes: for one level, the time is reported before the count.
  EXPECT_NE(Mgr::customLevelProblems[0].find("level/5: time 1000000 is above 5999 s"), std::string::npos);
  EXPECT_NE(Mgr::customLevelProblems[1].find("level/5: count 1000 is above 120 pairs"), std::string::npos);
  EXPECT_EQ(LevelHelper::GetTimeByLevel(4), LevelHelper::MAX_LEVEL_SECONDS);
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(4), Constant::MAX_LEVEL_OBJECT_COUNT);
  // Index 29 is level 30, which falls under from20, so its 2147483647 seconds are cut to the
  // limit.
  EXPECT_EQ(LevelHelper::GetTimeByLevel(29), LevelHelper::MAX_LEVEL_SECONDS);
  // Index 2 is level 3, which has no entry of its own and takes the level-wide time; capping other
  // entries must not change it.
  EXPECT_EQ(LevelHelper::GetTimeByLevel(2), 300.0f);
}

// Whatever the accepted values, a level starts with a clock the clear can count
// down in bounded steps, and its stars are the usual one per 15 s.
TEST_F(RemoteCaps, EveryAcceptedLevelClockEnds) {
  // These are the largest values the first test shows to be accepted, applied together so that
  // their effects add up.
  Apply(Json{{"PercentTimeLevel", 10}, {"MinTimeMatchObject", 60}, {"OptionLevelFail", "1|3600|1"}});
  for (int index : {1, 9, 10, 11, 99, 999998, GameData::MAX_LEVEL_INDEX}) {
    float t = LevelHelper::GetTimeByLevel(index) + static_cast<float>(LevelHelper::GetBonusTime());
    // The level time and the bonus are capped separately, so the bound for their sum is the sum of
    // both caps.
    EXPECT_TRUE(std::isfinite(t) && t > 0 && t <= LevelHelper::MAX_LEVEL_SECONDS + LevelHelper::MAX_BONUS_SECONDS)
        << index;
  }
  // A started block of 15 s counts as a full star: 15 gives 1, 16 gives 2, and 599.9 / 15 = 39.99
  // gives 40. The row 9599 is the longest clock, 5999 + 3600 seconds. The last two rows must stop
  // at the star cap; 3.4e38 / 15 would not fit an integer.
  struct StarCase {
    float remaining;
    int stars;
  } stars[] = {{0, 0}, {-3, 0}, {5, 1}, {15, 1}, {16, 2}, {599.9f, 40}, {600, 40}, {9599, 640},
               {1.3e8f, ClockController::kMaxClearStars}, {3.4e38f, ClockController::kMaxClearStars}};
  for (const auto& c : stars) EXPECT_EQ(ClockController::ClearStarsFor(c.remaining), c.stars) << c.remaining;
}

}  // namespace
