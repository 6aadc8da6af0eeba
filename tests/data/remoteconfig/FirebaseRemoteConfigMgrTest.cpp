/*
 * Feeds remote documents to the static settings of FirebaseRemoteConfigMgr and checks which values
 * they end up with, what is reported for a key and what is logged. Most tests hand a document to
 * the fixture's Apply; the others install a RemoteConfigSource of their own, one without a server
 * and one that talks to a loopback server. The settings are static, so loops that try several
 * documents go back to the built-in defaults before each one.
 */
#include <gtest/gtest.h>

#include "core/LevelFailSupporter.h"
#include "core/LevelHelper.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "tests/engine/net/support/LoopbackHttpServer.h"
#include "tests/data/remoteconfig/RemoteDocumentFixture.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

using Mgr = FirebaseRemoteConfigMgr;
using Status = Mgr::KeyReport::Status;
using Json = nlohmann::ordered_json;

namespace {

// Adds nothing to the shared fixture, which supplies world, Apply and Find; it only gives these
// tests a suite name of their own.
class FirebaseRemoteConfigMgrTest : public remoteconfig_test::RemoteDocumentTest {};

TEST_F(FirebaseRemoteConfigMgrTest, EachRemoteValueIsCheckedBeforeItApplies) {
  // Each holds function runs after its document is applied, so it sees the resulting statics. The
  // large whole numbers guard against cutting to 32 bits: 4294967298 is 2^32 + 2 and would turn
  // into the acceptable option 2, and 4294967297 would turn into a price of 1.
  struct Case {
    const char* key;
    Json remote;
    std::function<bool()> holds;
    bool rejected;
    const char* log;  // expected error line, when rejected with one
  } cases[] = {
      {"OptionLimitVideoContinue", 3, [] { return Mgr::optionLimitVideoContinue == 0; }, true,
       nullptr},
      {"OptionLimitVideoContinue", 2, [] { return Mgr::optionLimitVideoContinue == 2; }, false,
       nullptr},
      {"OptionLimitVideoContinue", 4294967298LL, [] { return Mgr::optionLimitVideoContinue == 0; },
       true, nullptr},
      {"PercentTimeLevel", 0, [] { return Mgr::percentTimeLevel == 0.5f; }, true, nullptr},
      {"PercentTimeLevel", 0.8, [] { return Mgr::percentTimeLevel == 0.8f; }, false, nullptr},
      {"PercentTimeLevel", 1e39, [] { return Mgr::percentTimeLevel == 0.5f; }, true, nullptr},
      {"OptionLevelFail", "0|5|1",
       [] { return Mgr::optionLevelFail == "1|0|0" && Mgr::minLevelFailCount == 1; }, true,
       "level fail option: 0|5|1 is incorrect format"},
      {"OptionLevelFail", "003|5|1",
       [] { return Mgr::minLevelFailCount == 3 && Mgr::bonusTime == 5 && Mgr::enableSkip == 1; },
       false, nullptr},
      {"OptionLevelFail", "99999999999|5|1", [] { return Mgr::minLevelFailCount == 1; }, true,
       "level fail option: 99999999999|5|1 is incorrect format"},
      {"OptionLevelFail", "2|5", [] { return Mgr::optionLevelFail == "1|0|0"; }, true, nullptr},
      {"RepeatObject", "1,3", [] { return Mgr::enableRepeatObject && Mgr::loopObjectInLevel == 3; },
       false, nullptr},
      {"RepeatObject", "1;3", [] { return !Mgr::enableRepeatObject && Mgr::repeatObject == "0,1"; },
       true, "Repeat object: 1;3 is incorrect format"},
      {"SupportRestartTimeUp", "30,5",
       [] {
         // The single pair 30,5 replaces the three built-in pairs 20,4|15,2|10,1, and the lookup
         // answers with its second number.
         return LevelFailSupporter::SupportLevelFailDatas.size() == 1 &&
                LevelFailSupporter::GetObjectWillSubtract(61) == 5;
       },
       false, nullptr},
      {"SupportRestartTimeUp", "30,5|",
       [] { return Mgr::SupportRestartTimeUp == "20,4|15,2|10,1"; }, true,
       "SupportRestartTimeUp: 30,5| is incorrect format"},
      {"SupportRestartTimeUp", "99999999999,5",
       [] { return LevelFailSupporter::SupportLevelFailDatas.size() == 3; }, true, nullptr},
      {"CoinToContinue", -5, [] { return Mgr::coinToContinue == 100; }, true,
       "CoinToContinue: -5 is incorrect format"},
      {"CoinToContinue", 4294967297LL, [] { return Mgr::coinToContinue == 100; }, true, nullptr},
      {"CoinToContinue", "120", [] { return Mgr::coinToContinue == 120; }, false, nullptr},
      {"CoinToContinue", "lots", [] { return Mgr::coinToContinue == 100; }, true, nullptr},
      {"TimeBetween2IntersGameplay", -1, [] { return Mgr::AdBreakTime == 100; }, true, nullptr},
      {"TimeBetween2IntersGeneral", 45, [] { return Mgr::AdInterTime == 45; }, false, nullptr},
      {"MinTimeMatchObject", -0.5, [] { return Mgr::minTimeMatchObject == 2; }, true, nullptr},
      {"MinTimeMatchObject", 3.5, [] { return Mgr::minTimeMatchObject == 3.5f; }, false, nullptr},
      {"ContinueWithTwoOption", false, [] { return !Mgr::continueWithTwoOption; }, false, nullptr},
      {"ContinueWithTwoOption", "maybe", [] { return Mgr::continueWithTwoOption; }, true, nullptr},
      {"EnableCollection", true, [] { return Mgr::enableCollection; }, false, nullptr},
  };
  for (const auto& c : cases) {
    // Without the reset, a rejected value would be compared with what an earlier row left behind,
    // not with the built-in value.
    Mgr::ResetToBuiltInDefaults();
    // The error count below must cover this row alone.
    world.logs().Clear();
    // The nested braces build an object with one member, because nlohmann reads a list of pairs
    // that start with a string as an object.
    auto reports = Apply(Json{{c.key, c.remote}});
    const auto* r = Find(reports, c.key);
    // Find answers with a pointer, so a missing report has to end the test before r is
    // dereferenced below.
    ASSERT_TRUE(r) << c.key;
    std::string label = std::string(c.key) + " = " + c.remote.dump();
    EXPECT_TRUE(c.holds()) << label;
    EXPECT_EQ(r->status == Status::Rejected, c.rejected) << label << " " << r->reason;
    if (c.log) {
      EXPECT_TRUE(world.logs().Contains(c.log)) << label;
    }
    // Checks both directions: a rejected value logs at least one error, and an accepted one logs
    // none, even in rows that name no log text.
    EXPECT_EQ(c.rejected, world.logs().CountLevel(engine::LogLevel::Error) > 0) << label;
  }
}

TEST_F(FirebaseRemoteConfigMgrTest, WithoutNetworkTheStringsAreStillParsed) {
  // The count starts at 5, while the default text 1|0|0 yields 1, so the change seen further down
  // shows that the text was parsed although the fetch failed.
  EXPECT_EQ(Mgr::minLevelFailCount, 5);
  RemoteConfigSource::Options noServer;
  Mgr::SetSource(std::make_shared<RemoteConfigSource>(noServer, nullptr));
  // The defaults have to be in the source before OnFetchComplete reads it, as there is no server
  // to supply values.
  Mgr::Source()->SetDefaults(Mgr::InAppDefaults());
  auto reports = Mgr::OnFetchComplete(Mgr::Source()->FetchBlocking(0));
  EXPECT_TRUE(world.logs().Contains("Load Config Failed."));
  EXPECT_TRUE(Mgr::isFinish);
  EXPECT_EQ(Mgr::minLevelFailCount, 1) << "from the default \"1|0|0\"";
  EXPECT_EQ(reports.size(), 12u);
  for (const auto& r : reports) EXPECT_EQ(r.status, Status::Default) << r.key;
  EXPECT_FALSE(Mgr::CustomLevelData) << "an empty CustomLevel leaves no rule set";
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(10), 64);
}

TEST_F(FirebaseRemoteConfigMgrTest, RulesAreBuiltOncePerProcessFromTheFirstText) {
  Apply(Json{{"CustomLevel", R"({"level": {"5": {"count": [25], "time": [90]}}})"}});
  ASSERT_TRUE(Mgr::CustomLevelData);
  // Rule keys count levels from 1 and this lookup counts from 0, so index 4 is the level with key
  // 5.
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(4), 25);
  // No reset comes between the two documents, so the rule set built from the first is still in
  // place and 99 has no effect.
  Apply(Json{{"CustomLevel", R"({"level": {"5": {"count": [99], "time": [90]}}})"}});
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(4), 25);
}

TEST_F(FirebaseRemoteConfigMgrTest, RulesMayBeWrittenAsTextOrInline) {
  // Here the rules are a nested object instead of a string holding JSON; index 19 is level 20, the
  // first that from20 covers.
  Json inline_ =
      Json::parse(R"({"CustomLevel": {"level": {"from20": {"count": [70], "time": [100]}}}})");
  Apply(inline_);
  ASSERT_TRUE(Mgr::CustomLevelData);
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(19), 70);
}

TEST_F(FirebaseRemoteConfigMgrTest, UnusableRuleTextsLeaveTheDefaults) {
  // Broken syntax, an object without the level member and an array each have to leave exactly one
  // problem and no rule set.
  for (const char* text : {"{not json", R"({"levels": {}})", "[1, 2]"}) {
    Mgr::ResetToBuiltInDefaults();
    Apply(Json{{"CustomLevel", text}});
    EXPECT_FALSE(Mgr::CustomLevelData) << text;
    EXPECT_EQ(Mgr::customLevelProblems.size(), 1u) << text;
    EXPECT_EQ(LevelHelper::GetObjectCountByLevel(9), 110) << text;
  }
}

// The component as the game runs it: created at start, waiting for the service,
// then fetching from the server and finishing on the main thread.
TEST_F(FirebaseRemoteConfigMgrTest, TheComponentFetchesOnceTheServiceExists) {
  testing_support::LoopbackHttpServer server;
  testing_support::LoopbackHttpServer::Answer answer;
  answer.body =
      R"({"OptionLevelFail": "4|30|1", "SupportRestartTimeUp": "25,6", "CoinToContinue": 90})";
  server.SetAnswer(answer);

  ASSERT_TRUE(Mgr::I());
  // These frames run before a source is set, so the component has to keep waiting without
  // finishing or parsing anything.
  world.StepFrames(30);
  EXPECT_FALSE(Mgr::isFinish) << "no service yet: nothing happens";
  EXPECT_EQ(Mgr::minLevelFailCount, 5);

  RemoteConfigSource::Options o;
  o.url = server.Url();
  o.timeoutMs = 2000;
  o.cacheFolder = &world.data();
  Mgr::SetSource(std::make_shared<RemoteConfigSource>(o, world.scene().mainThreadShared()));
  // The wait is bounded: 600 rounds of 5 ms are at least 3 seconds, longer than the 2000 ms
  // timeout, so a failed fetch is also handled before the loop gives up. Frames must keep stepping
  // because the fetch finishes on the main thread.
  for (int i = 0; i < 600 && !Mgr::isFinish; ++i) {
    world.StepFrames(1);
    if (!Mgr::isFinish) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(Mgr::isFinish);
  EXPECT_TRUE(world.logs().Contains("Load Config Completed."));
  // Many frames have passed by now, so a count of 1 shows that the component does not fetch again
  // on each of them.
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(Mgr::minLevelFailCount, 4);
  EXPECT_EQ(Mgr::bonusTime, 30);
  EXPECT_EQ(Mgr::coinToContinue, 90);
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(51), 6);
  EXPECT_TRUE(world.logs().Contains("coinToContinue: 90"));
}

}  // namespace
