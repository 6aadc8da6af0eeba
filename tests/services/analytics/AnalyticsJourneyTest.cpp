/*
 * Runs the real game executable as a child process and checks what becomes of the analytics events
 * it writes. A journey fills the outbox in a data folder, Rows reads that outbox back through the
 * executable's own "events show", and a receiver in the test process collects what is sent.
 * Comparing the names on both sides shows whether events were delivered, kept after a refusal or
 * held back for consent. The data folder is what links one process to the next, so the order of
 * the runs matters.
 */
#include <gtest/gtest.h>

#include "engine/storage/PrefStore.h"
#include "services/platform/ATTController.h"
#include "tests/services/support/AnalyticsReceiver.h"
#include "tests/support/HeadlessWorld.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It stands outside the unnamed namespace because
// inside it would name a different variable.
extern char** environ;

namespace {

using testing_support::AnalyticsReceiver;

struct ProcessRun {
  // Stays -1 when the process cannot be started, and is also -1 when a signal ends it, so a check
  // for 0 fails in both cases.
  int exitCode = -1;
  std::string out;
};

// The real executable with `args`, its environment without any analytics address but
// `extraEnv`.
ProcessRun Twinfall(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
             const std::string& scratch) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    // Matches by prefix, so TWINFALL_ANALYTICS_URL is dropped too. Otherwise an address set in the
    // developer's shell would receive the test's events and upset the runs that expect no
    // destination.
    if (v.rfind("TWINFALL_ANALYTICS", 0) == 0 || v.rfind("TWINFALL_ATTRIBUTION", 0) == 0 ||
        v.rfind("TWINFALL_SOCIAL", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  // These pointers refer to the strings inside env, so env must be complete by now; growing it
  // later could move them. The list has to end with a null pointer, as does argv.
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = std::string(TWINFALL_BINARY_DIR) + "/app/twinfall";
  std::vector<std::string> copy = args;
  std::vector<char*> argv{program.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string outPath = scratch + "/out.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output goes to a file rather than a pipe, so a long listing cannot fill a pipe and block the
  // child while waitpid waits for it. The file is shared by the runs of a test, which therefore
  // must not overlap.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ProcessRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(outPath);
  std::stringstream ss;
  ss << in.rdbuf();
  run.out = ss.str();
  return run;
}

class AnalyticsJourneyTest : public ::testing::Test {
 protected:
  // Five levels played by the journey bot through the game's screens (the same seed plays
  // the same way).
  ProcessRun Journey(const std::string& dataDir, const std::vector<std::string>& env) {
    return Twinfall({"--headless", "--autoplay", "--journey", "--count", "5", "--seed", "5",
                     "--data-dir", dataDir},
                    env, scratch.path());
  }
  nlohmann::json Rows(const std::string& dataDir) {
    ProcessRun r = Twinfall({"events", "show", "--json", "--data-dir", dataDir}, {}, scratch.path());
    EXPECT_EQ(r.exitCode, 0);
    // With exceptions turned off, unreadable output gives a discarded JSON value instead of
    // throwing.
    return nlohmann::json::parse(r.out, nullptr, false);
  }
  static std::vector<std::string> NamesOf(const nlohmann::json& rows, const std::string& destination) {
    std::vector<std::string> names;
    for (const auto& r : rows)
      if (r["destination"] == destination) names.push_back(r["name"]);
    // Sorted with duplicates kept, so comparing two lists ignores the order of the events but
    // still notices one that is lost or doubled.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> ReceivedNames() {
    std::vector<std::string> names;
    for (const auto& [id, text] : receiver.eventsById())
      names.push_back(nlohmann::json::parse(text)["name"]);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Journeys that are compared with each other get separate folders, so each starts with an outbox
  // of its own.
  testing_support::TempDir scratch, offline, online, failing;
  AnalyticsReceiver receiver;
};

TEST_F(AnalyticsJourneyTest, AJourneyReachesTheDestinationWholeAndNothingLeavesWithoutOne) {
  // No destination: the events stay in the outbox and nothing is sent.
  ASSERT_EQ(Journey(offline.path(), {}).exitCode, 0);
  EXPECT_EQ(receiver.requestCount(), 0);
  auto kept = Rows(offline.path());
  std::vector<std::string> analytics = NamesOf(kept, "analytics");
  // Guards the later comparisons, which would also hold between two empty lists.
  ASSERT_GT(analytics.size(), 30u);
  for (const auto& r : kept) EXPECT_EQ(r["state"], "no-destination") << r.dump();
  EXPECT_NE(std::find(analytics.begin(), analytics.end(), "Clear"), analytics.end());

  // With a destination every analytics row arrives once the journey ends, and the outbox
  // keeps only what may not be sent (attribution and social wait for consent).
  std::string env = "TWINFALL_ANALYTICS_URL=" + receiver.Url("/collect");
  ASSERT_EQ(Journey(online.path(), {env}).exitCode, 0);
  // The first journey's names serve as the expected ones, which works because both journeys play
  // the same seed.
  EXPECT_EQ(ReceivedNames(), analytics);
  auto left = Rows(online.path());
  EXPECT_TRUE(NamesOf(left, "analytics").empty());
  EXPECT_EQ(NamesOf(left, "attribution"), NamesOf(kept, "attribution"));
  EXPECT_EQ(NamesOf(left, "social"), NamesOf(kept, "social"));
}

TEST_F(AnalyticsJourneyTest, ARefusingDestinationLosesNothingAndAFlushSendsItLater) {
  receiver.SetStatus(500);
  std::string env = "TWINFALL_ANALYTICS_URL=" + receiver.Url();
  ASSERT_EQ(Journey(failing.path(), {env}).exitCode, 0);
  // Requests did arrive, so the rows were kept because they were refused and not because sending
  // was never tried.
  EXPECT_GT(receiver.requestCount(), 0);
  EXPECT_TRUE(receiver.ids().empty());
  auto kept = Rows(failing.path());
  std::vector<std::string> analytics = NamesOf(kept, "analytics");
  ASSERT_GT(analytics.size(), 30u);

  receiver.SetStatus(200);
  ProcessRun flush = Twinfall({"events", "flush", "--data-dir", failing.path()}, {env}, scratch.path());
  EXPECT_EQ(flush.exitCode, 0) << flush.out;
  // The text after the number makes the match exact: for 31 rows it looks for "sent 31, kept ",
  // which "sent 312, kept " does not contain. The kept count is left open, since rows for other
  // destinations may remain.
  EXPECT_NE(flush.out.find("sent " + std::to_string(analytics.size()) + ", kept "), std::string::npos)
      << flush.out;
  EXPECT_EQ(ReceivedNames(), analytics);
  EXPECT_TRUE(NamesOf(Rows(failing.path()), "analytics").empty());
}

// The tools read the player's answer on the consent prompt from the data folder: the
// social rows wait while it is not given and go once it is.
TEST_F(AnalyticsJourneyTest, FlushFollowsThePlayersConsent) {
  ASSERT_EQ(Journey(offline.path(), {}).exitCode, 0);
  std::vector<std::string> social = NamesOf(Rows(offline.path()), "social");
  ASSERT_FALSE(social.empty());
  std::string env = "TWINFALL_SOCIAL_URL=" + receiver.Url("/social");
  ProcessRun before = Twinfall({"events", "flush", "--data-dir", offline.path()}, {env}, scratch.path());
  // Holding rows back is not an error: the flush still exits with 0.
  EXPECT_EQ(before.exitCode, 0) << before.out;
  EXPECT_EQ(receiver.requestCount(), 0) << "sent without consent";
  {
    // The inner block drops the store before the next process starts and reads the answer from the
    // same folder. The command after it is the same as before, so the stored answer alone makes
    // the difference.
    auto store = engine::PrefStore::Open(offline.path() + "/prefs.db");
    ASSERT_TRUE(store);
    store->SetInt(ATTController::SHOW_ATT_KEY, 1);
  }
  ProcessRun after = Twinfall({"events", "flush", "--data-dir", offline.path()}, {env}, scratch.path());
  EXPECT_EQ(after.exitCode, 0) << after.out;
  EXPECT_EQ(ReceivedNames(), social);
  EXPECT_TRUE(NamesOf(Rows(offline.path()), "social").empty());
}

}  // namespace
