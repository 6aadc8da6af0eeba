/*
 * Runs the uploader against a local HTTP receiver and compares the ids written to the outbox with
 * the ids that arrived. Rows go into the outbox first, SetSendable then opens a destination, and a
 * row leaves the outbox once its batch has been accepted. The cases cover batching, refused
 * requests, held destinations, quitting and processes killed in the middle of sending. Sending
 * runs in the background, so the tests poll for a result with a time limit.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/AnalyticsUploader.h"
#include "tests/services/support/AnalyticsReceiver.h"
#include "tests/support/HeadlessWorld.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

using testing_support::AnalyticsReceiver;

// Polls about every 5 ms, so the default 10000 allows 2000 tries plus a last check after the final
// sleep. Time spent inside done comes on top of that limit.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  for (int i = 0; i < ms / 5; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Short delays keep retries and idle waits within a test's time. No endpoint address is set here,
// so a test that wants to send must fill one in; batchSize also keeps its default.
AnalyticsUploader::Options Fast(const std::string& path) {
  AnalyticsUploader::Options o;
  o.outboxPath = path;
  o.lingerMs = 0;
  o.firstBackoffMs = 5;
  o.maxBackoffMs = 40;
  o.idleMs = 50;
  o.timeoutMs = 3000;
  return o;
}

// Returns the ids as a set because arrival is compared without regard to order. The parameter n
// repeats the number in the name, so e0 carries {"n":0}.
std::set<std::string> Write(AnalyticsOutbox& outbox, AnalyticsDestination d, int n) {
  std::set<std::string> ids;
  for (int i = 0; i < n; ++i)
    ids.insert(outbox.Add(d, "e" + std::to_string(i), R"({"n":)" + std::to_string(i) + "}"));
  return ids;
}

// Logging is off while a test runs and switched on again afterwards. The members depend on their
// order: path is built from dir, so dir has to come first. A backend made inside a test body is
// destroyed before the receiver and the directory are.
class AnalyticsUploaderTest : public ::testing::Test {
 protected:
  AnalyticsUploaderTest() { engine::Log::SetEnabled(false); }
  ~AnalyticsUploaderTest() override { engine::Log::SetEnabled(true); }
  testing_support::TempDir dir;
  std::string path = dir.path() + "/" + AnalyticsOutbox::FILE_NAME;
  AnalyticsReceiver receiver;
};

TEST_F(AnalyticsUploaderTest, EveryRowArrivesInBatchesAndTheOutboxEndsEmpty) {
  auto o = Fast(path);
  // Index 0 is the address for Analytics rows and index 1 the one for Attribution, as the
  // held-destination test below shows.
  o.endpoints[0].url = receiver.Url("/collect");
  o.endpoints[0].headers = {{"Authorization", "Bearer k123"}};
  o.batchSize = 40;
  std::string error;
  auto backend = AnalyticsBackend::Open(o, 100000, &error);
  ASSERT_TRUE(backend) << error;
  backend->outbox().SetSession(3);
  backend->uploader().SetIpAddress("203.0.113.9");
  // All rows are written before sending is allowed, so the first request is sure to begin with e0.
  auto ids = Write(backend->outbox(), AnalyticsDestination::Analytics, 150);
  backend->uploader().SetSendable(AnalyticsDestination::Analytics, true);
  ASSERT_TRUE(WaitFor([&] { return backend->outbox().Count() == 0; }));
  EXPECT_EQ(receiver.ids(), ids);
  auto requests = receiver.requests();
  // Three full batches carry 120 rows and a fourth the remaining 30; smaller batches would only
  // raise the number.
  ASSERT_GE(requests.size(), 4u);  // 150 rows in batches of at most 40
  EXPECT_EQ(requests[0].line, "POST /collect HTTP/1.1");
  EXPECT_EQ(requests[0].headers["authorization"], "Bearer k123");
  EXPECT_EQ(requests[0].headers["content-type"], "application/json");
  auto batch = nlohmann::json::parse(requests[0].body);
  ASSERT_LE(batch["events"].size(), 40u);
  const auto& e = batch["events"][0];
  EXPECT_EQ(e["name"], "e0");
  EXPECT_EQ(e["params"]["n"], 0);
  EXPECT_EQ(e["params"]["ip"], "203.0.113.9");  // added when sent, never stored
  EXPECT_EQ(e["session"], 3);
  EXPECT_TRUE(e["time"].is_string());
  // Pins the size of the event object: one field besides name, params, session and time. Anything
  // added to the format fails here.
  EXPECT_EQ(e.size(), 5u);
}

TEST_F(AnalyticsUploaderTest, AReceiverFailingForAWhileLosesNothing) {
  // Set before the backend opens, so even the first request is refused.
  receiver.SetStatus(500);
  auto o = Fast(path);
  o.endpoints[0].url = receiver.Url();
  auto backend = AnalyticsBackend::Open(o, 100000, nullptr);
  auto ids = Write(backend->outbox(), AnalyticsDestination::Analytics, 120);
  backend->uploader().SetSendable(AnalyticsDestination::Analytics, true);
  // With the pause between tries capped at 40 ms, four requests come quickly and include repeated
  // tries of refused rows.
  ASSERT_TRUE(WaitFor([&] { return receiver.requestCount() >= 4; }));
  // Refused batches keep their rows (and count the attempt).
  EXPECT_EQ(backend->outbox().Count(), 120);
  EXPECT_GT(backend->outbox().All()[0].attempts, 0);
  // The receiver lists ids from accepted batches only, so refused ones do not count as arrived.
  EXPECT_TRUE(receiver.ids().empty());
  // Rows written while it fails join the queue.
  auto more = Write(backend->outbox(), AnalyticsDestination::Analytics, 30);
  ids.insert(more.begin(), more.end());
  // Any row lost or dropped during the failures would now be missing from the comparison with ids,
  // which holds both groups, 150 in all.
  receiver.SetStatus(204);
  ASSERT_TRUE(WaitFor([&] { return backend->outbox().Count() == 0; }));
  EXPECT_EQ(receiver.ids(), ids);
}

TEST_F(AnalyticsUploaderTest, NothingIsSentWithoutADestinationOrWhileHeld) {
  {
    // No destination at all: no thread, no request, the rows stay.
    auto backend = AnalyticsBackend::Open(Fast(path), 100000, nullptr);
    EXPECT_FALSE(backend->hasDestination());
    Write(backend->outbox(), AnalyticsDestination::Analytics, 10);
    // Every destination is allowed, which leaves the missing address as the one reason for the
    // rows to stay.
    for (auto d : kAnalyticsDestinations) backend->uploader().SetSendable(d, true);
    backend->uploader().Wake();
    // Nothing can be polled for when nothing should happen, so this waits for twice the idle time
    // of 50 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend->uploader().Shutdown(100);
    EXPECT_EQ(backend->outbox().Count(), 10);
  }
  EXPECT_EQ(receiver.requestCount(), 0);

  // Attribution has an address but may not send (no consent): only analytics goes.
  auto o = Fast(path);
  o.endpoints[0].url = receiver.Url("/a");
  o.endpoints[1].url = receiver.Url("/b");
  auto backend = AnalyticsBackend::Open(o, 100000, nullptr);
  // The first block left its ten Analytics rows in the same file. Those are the rows sent to /a
  // below, while these five have to wait.
  auto held = Write(backend->outbox(), AnalyticsDestination::Attribution, 5);
  backend->uploader().SetSendable(AnalyticsDestination::Analytics, true);
  ASSERT_TRUE(WaitFor([&] { return backend->outbox().Count(AnalyticsDestination::Analytics) == 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(backend->outbox().Count(AnalyticsDestination::Attribution), 5);
  for (const auto& r : receiver.requests()) EXPECT_EQ(r.line, "POST /a HTTP/1.1");
  // Once the player agrees, the held rows go.
  backend->uploader().SetSendable(AnalyticsDestination::Attribution, true);
  ASSERT_TRUE(WaitFor([&] { return backend->outbox().Count() == 0; }));
  for (const auto& id : held) EXPECT_TRUE(receiver.ids().count(id));
}

TEST_F(AnalyticsUploaderTest, QuittingSendsWhatIsLeftWithoutWaitingForTheBatchDelay) {
  auto o = Fast(path);
  o.endpoints[0].url = receiver.Url();
  // Both waits are a minute, far longer than the 5000 ms given to Shutdown, so an empty outbox
  // shows that the delay was not sat out.
  o.lingerMs = 60000;
  o.idleMs = 60000;
  auto backend = AnalyticsBackend::Open(o, 100000, nullptr);
  backend->uploader().SetSendable(AnalyticsDestination::Analytics, true);
  ASSERT_TRUE(WaitFor([&] { return backend->uploader().stats().batches == 0; }));
  auto ids = Write(backend->outbox(), AnalyticsDestination::Analytics, 250);
  backend->uploader().Wake();
  backend->uploader().Shutdown(5000);
  EXPECT_EQ(backend->outbox().Count(), 0);
  EXPECT_EQ(receiver.ids(), ids);
}

// The child of the kill test: writes numbered events and sends them, reporting each
// number once its Add returned, until it is killed.
[[noreturn]] void WriteAndSendForever(const std::string& path, const std::string& url, int child,
                                      int reportFd) {
  auto o = Fast(path);
  o.endpoints[0].url = url;
  o.batchSize = 7;  // many small batches: kills land inside sends
  auto backend = AnalyticsBackend::Open(o, 1000000, nullptr);
  // _exit skips the exit handlers and buffers copied from the parent's test process. The different
  // codes tell the parent which step failed.
  if (!backend) _exit(3);
  backend->uploader().SetSendable(AnalyticsDestination::Analytics, true);
  for (int n = 1;; ++n) {
    std::string params = R"({"child":)" + std::to_string(child) + R"(,"n":)" + std::to_string(n) + "}";
    if (backend->outbox().Add(AnalyticsDestination::Analytics, "kill", params).empty()) _exit(4);
    // The number is sent after Add has returned, so a reported event must be in the outbox. A kill
    // between the two steps leaves one stored event unreported, which the check at the end allows
    // for.
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(5);
    backend->uploader().Wake();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

TEST_F(AnalyticsUploaderTest, KilledUploaderLosesNoEvent) {
  constexpr int kKills = 50;
  // The fixed seed repeats the same series of delays on each run, though where a kill lands still
  // depends on scheduling.
  std::mt19937 random(20261225);
  std::map<int, int> reported;  // child -> last number whose Add returned
  for (int child = 0; child < kKills; ++child) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The child opens its own backend on the shared outbox file and never returns from
    // WriteAndSendForever, so the code after this branch runs in the parent alone.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteAndSendForever(path, receiver.Url(), child, fds[1]);
    }
    // The parent must give up its copy of the write end, or the read loop below would wait forever
    // instead of reaching the end of the pipe.
    close(fds[1]);
    // Nobody reads the pipe during this sleep. At 300 microseconds or more per event, 40 ms gives
    // about 133 numbers, some 530 bytes, which a pipe usually holds with ease.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 40)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that left through _exit was not killed by a signal, so its own failures stop the
    // test here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child " << child << " ended on its own: " << status;
    // The loop runs to the end of the pipe and keeps the last number. A child killed before its
    // first report gets no entry and counts as 0 below.
    int n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) reported[child] = n;
    close(fds[0]);
  }
  // A last run sends what the killed ones left.
  auto o = Fast(path);
  o.endpoints[0].url = receiver.Url();
  auto backend = AnalyticsBackend::Open(o, 1000000, nullptr);
  backend->uploader().SetSendable(AnalyticsDestination::Analytics, true);
  ASSERT_TRUE(WaitFor([&] { return backend->outbox().Count() == 0; }, 20000));

  // Each child's events arrived as 1..m without a gap, where m is the last reported number
  // or one more (written, then killed before it could say so).
  std::map<int, std::set<int>> arrived;
  // Looking at events by id counts a batch once even if it was sent twice, as happens when a kill
  // falls between its acceptance and the removal of its rows.
  for (const auto& [id, text] : receiver.eventsById()) {
    auto e = nlohmann::json::parse(text);
    arrived[e["params"]["child"].get<int>()].insert(e["params"]["n"].get<int>());
  }
  size_t total = 0;
  for (int child = 0; child < kKills; ++child) {
    const std::set<int>& got = arrived[child];
    int last = reported.count(child) ? reported[child] : 0;
    int m = got.empty() ? 0 : *got.rbegin();
    // If 12 was the last number reported, 12 and 13 are both right: 13 may have been stored just
    // before the kill.
    EXPECT_TRUE(m == last || m == last + 1) << "child " << child << ": " << m << " vs " << last;
    // The numbers are distinct and start at 1, so a set whose size equals its largest member has
    // no gap.
    EXPECT_EQ(static_cast<int>(got.size()), m) << "child " << child << " has a gap";
    total += got.size();
  }
  // Equal counts mean that no event arrived under two different ids.
  EXPECT_EQ(receiver.ids().size(), total);
  // Keeps the test from passing when the children were killed before they wrote anything much.
  EXPECT_GT(total, static_cast<size_t>(kKills));
}

}  // namespace
