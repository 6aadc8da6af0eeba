/*
 * Checks the leaderboard from the game's manager down to its HTTP client against a loopback
 * server. The fixture makes settings current, fetches the manager and steps frames while the
 * server answers, so callbacks and sign-in state arrive as they would in a running game. Sign-in
 * state lives in a static flag and in the saved game data, and the tests watch both. The last test
 * uses the client alone, for parsing and for requests cut off by its destruction.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/platform/Settings.h"
#include "services/platform/AnonymousId.h"
#include "services/platform/GooglePlayerServiceMgr.h"
#include "services/platform/LeaderboardClient.h"
#include "tests/engine/net/support/LoopbackHttpServer.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using testing_support::LoopbackHttpServer;

class LeaderboardServiceTest : public ::testing::Test {
 protected:
  // Runs before the members go: the current settings point into `settings`, and the static flag
  // would otherwise carry a sign-in over to the next test.
  ~LeaderboardServiceTest() override {
    engine::Settings::SetCurrent(nullptr);
    GooglePlayerServiceMgr::isSignIn = false;
  }
  // The manager of a scene whose settings name `url` (empty: none).
  GooglePlayerServiceMgr* Manager(const std::string& url) {
    std::string json = url.empty() ? "{}" : R"({"leaderboard_url": ")" + url + R"(", "leaderboard_timeout_ms": 500})";
    settings = engine::Settings::FromJson(json, nullptr, [](const std::string&) { return std::nullopt; });
    // Set before the manager is fetched and gets its first frame, so that it finds this URL. The
    // pointer leads into the fixture's optional, which has to outlive its use.
    engine::Settings::SetCurrent(&*settings);
    GooglePlayerServiceMgr* m = GooglePlayerServiceMgr::I();
    world.StepFrames(1);
    return m;
  }
  // `seconds` counts game time at 60 frames each: the default 10 allows 600 frames, with at least
  // 2 ms of real time per frame for the network. Returns the condition's final state, so a timeout
  // gives false.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    for (int i = 0; i < seconds * 60 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world.StepFrames(1);
    }
    return done();
  }
  testing_support::HeadlessWorld world;
  LoopbackHttpServer server;
  std::optional<engine::Settings> settings;
};

TEST_F(LeaderboardServiceTest, SignedInThePlayerPostsTheTotalLevelAndReadsTheTop) {
  // One answer serves the sign-in, the post and the fetch. The player's own id stands second, so
  // that the board can be checked for recognising it.
  server.SetAnswer({200, R"({"entries":[{"player":"a","name":"Mira","score":40},{"player":")" +
                             AnonymousId::Get() + R"(","score":12}]})"});
  GooglePlayerServiceMgr* m = Manager(server.Url("/lb/"));
  EXPECT_FALSE(m->PostTotalLevel(5));  // not signed in yet: nothing posted
  m->SignIn01();
  ASSERT_TRUE(RunUntil([] { return GooglePlayerServiceMgr::isSignIn; }));
  EXPECT_TRUE(GameData::IsLoginedLB());
  // Signing in is itself a read of the top list, limited to one entry; the trailing slash of the
  // base URL is not doubled.
  EXPECT_EQ(server.lastRequestLine(), "GET /lb/top?leaderboard=total_level&limit=1 HTTP/1.1");

  // Scores of 0 and 2^63, one above the largest signed 64-bit value, are refused. The count taken
  // here shows later that only the 7 reached the server.
  int before = server.requests();
  EXPECT_FALSE(m->AddScoreToLeaderboard(GooglePlayerServiceMgr::LEADERBOARD_ID, 0));
  EXPECT_FALSE(m->AddScoreToLeaderboard(GooglePlayerServiceMgr::LEADERBOARD_ID, uint64_t{1} << 63));
  EXPECT_TRUE(m->PostTotalLevel(7));
  ASSERT_TRUE(RunUntil([&] { return server.requests() > before; }));
  EXPECT_EQ(server.lastRequestLine(), "POST /lb/scores HTTP/1.1");
  EXPECT_EQ(server.requests(), before + 1);

  std::optional<GooglePlayerServiceMgr::Board> board;
  m->FetchLeaderboard([&](GooglePlayerServiceMgr::Board b) { board = b; });
  ASSERT_TRUE(RunUntil([&] { return board.has_value(); }));
  EXPECT_TRUE(board->online);
  ASSERT_EQ(board->entries.size(), 2u);
  // The answer holds no ranks; they follow from the position in the list.
  EXPECT_EQ(board->entries[1].rank, 2);
  EXPECT_EQ(board->entries[1].player, board->player);
}

TEST_F(LeaderboardServiceTest, WithoutAnAnsweringServiceThePlayerIsSignedOutAndSeesTheOwnBest) {
  GameData::SetCurrentLevel(8);
  GameData::LoginLB();  // signed in at an earlier start
  {
    GooglePlayerServiceMgr* m = Manager("");
    EXPECT_FALSE(GooglePlayerServiceMgr::isSignIn);
    EXPECT_FALSE(GameData::IsLoginedLB());  // the next start does not try silently
    std::optional<GooglePlayerServiceMgr::Board> board;
    m->FetchLeaderboard([&](GooglePlayerServiceMgr::Board b) { board = b; });
    // No frame is stepped between the call and this check: without a service the callback runs
    // inside FetchLeaderboard.
    ASSERT_TRUE(board);  // answered at once
    EXPECT_FALSE(board->online);
    // A current level of 8 is shown as an own best of 9, one higher.
    EXPECT_EQ(board->ownBest, 9u);
  }
}

TEST_F(LeaderboardServiceTest, AFailingSilentSignInIsRetriedThenThePlayerCountsAsSignedOut) {
  server.SetAnswer({500, "{}"});
  GameData::LoginLB();  // signed in at an earlier start: this start signs in silently
  GooglePlayerServiceMgr* m = Manager(server.Url());
  // Runs a fixed number of frames instead of waiting for a condition, because the test has to look
  // at the state between attempts: 1 s is 60 frames, 6.5 s is 390.
  auto run = [&](double s) {
    for (int i = 0; i < s * 60; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      world.StepFrames(1);
    }
  };
  run(1);
  EXPECT_TRUE(GameData::IsLoginedLB());  // still trying
  run(6.5);
  // After 7.5 s of game time the attempts are used up; the exact count also shows that none
  // follows the last one.
  EXPECT_EQ(server.requests(), GooglePlayerServiceMgr::SIGN_IN_ATTEMPTS);
  EXPECT_FALSE(GooglePlayerServiceMgr::isSignIn);
  EXPECT_FALSE(GameData::IsLoginedLB());
  // The popup's answer is the own best, marked offline.
  std::optional<GooglePlayerServiceMgr::Board> board;
  m->FetchLeaderboard([&](GooglePlayerServiceMgr::Board b) { board = b; });
  // A URL is configured here, so the answer may take some frames, unlike in the test without one.
  ASSERT_TRUE(RunUntil([&] { return board.has_value(); }));
  EXPECT_FALSE(board->online);
}

TEST(LeaderboardClientTest, OnlyWellFormedEntriesAreShownAndEveryCallerIsAnswered) {
  using Entries = std::optional<std::vector<LeaderboardEntry>>;
  // A document of the wrong shape gives no value at all, which callers can tell apart from an
  // empty list.
  EXPECT_FALSE(LeaderboardClient::ParseTop("[]", 10));
  EXPECT_FALSE(LeaderboardClient::ParseTop("{\"entries\":3}", 10));
  // Of the five entries -3 and the text "9" are skipped, 5 and 4 are kept, and 3 falls to the
  // limit of 2. Ranks count kept entries, so the score 4, fourth in the text, has rank 2. The name
  // of 100 characters is cut to 32.
  Entries e = LeaderboardClient::ParseTop(
      R"({"entries":[{"score":-3},{"score":"9"},{"name":")" + std::string(100, 'n') +
          R"(","score":5},{"score":4},{"score":3}]})",
      2);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->size(), 2u);  // the two bad scores skipped, then the limit
  EXPECT_EQ((*e)[0].score, 5u);
  EXPECT_EQ((*e)[0].name.size(), 32u);
  EXPECT_EQ((*e)[1].rank, 2);

  // A request still in flight when the client goes is answered as a failure.
  testing_support::HeadlessWorld world;
  LoopbackHttpServer server;
  server.SetHang(true);
  // A failure adds 1 and a success 100, so a total of 2 can only mean two failures, one for each
  // callback.
  int answers = 0;
  {
    // The 5000 ms timeout is far longer than the wait below, so the requests are ended by the
    // client's destruction and not by the timeout. No frame is stepped, so the answers have to
    // come without one.
    LeaderboardClient client({server.Url(), "", 5000}, world.scene().mainThreadShared());
    client.FetchTop("total_level", 5, [&](Entries got) { answers += got ? 100 : 1; });
    client.PostScore("total_level", "p", 3, [&](bool ok) { answers += ok ? 100 : 1; });
    for (int i = 0; i < 100 && server.requests() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(answers, 2);
  server.SetHang(false);
}

}  // namespace
