/*
 * Runs HttpClient against a small HTTP server on the same machine. Get does the transfer on
 * another thread and posts the answer to a MainThreadQueue, so a callback runs only when the test
 * drains that queue; Fetch wraps this wait into one call. GetBlocking returns the answer directly
 * and needs no queue. The server counts its requests, which lets tests show that a refused address
 * was never contacted.
 */
#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/engine/net/support/LoopbackHttpServer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::LoopbackHttpServer;
using R = HttpResponse::Result;

namespace {

LoopbackHttpServer::Answer Reply(int status, std::string body) {
  LoopbackHttpServer::Answer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

// Drains the queue like the frame loop does until `done` holds. The bound only
// keeps a broken build from hanging the suite; nothing here measures time.
bool DrainUntil(engine::MainThreadQueue& queue, const std::function<bool()>& done) {
  // 2000 rounds with 5 ms of sleep give up after roughly 10 seconds. `done` is asked several times
  // a round, so it must have no side effects.
  for (int i = 0; i < 2000 && !done(); ++i) {
    queue.Drain();
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Turns the asynchronous Get into a plain call. The callback writes to a local, which works
  // because it runs inside DrainUntil. If no answer comes, the expectation fails and a default
  // response is returned.
  HttpResponse Fetch(HttpRequest request) {
    std::optional<HttpResponse> got;
    client.Get(std::move(request), [&](HttpResponse r) { got = std::move(r); });
    EXPECT_TRUE(DrainUntil(*queue, [&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
  }

  // The order matters: the client is built from the queue, and destruction runs backwards, so the
  // client is gone before the queue reference and the server it talks to.
  LoopbackHttpServer server;
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client{queue};
};

TEST(HttpClientAddress, HttpsAnywhereAndPlainHttpOnlyToTheLoopbackHost) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://config.example.com/twinfall.json", true},
      {"HTTPS://CONFIG.EXAMPLE.COM/", true},
      {"http://127.0.0.1:8080/config.json", true},
      {"http://localhost/config.json", true},
      {"http://[::1]:9000/", true},
      {"http://config.example.com/config.json", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://127.0.0.1@example.com/", false},  // user name 127.0.0.1, host example.com
      {"http://127.0.0.2/", false},
      {"ftp://127.0.0.1/config.json", false},
      {"file:///etc/passwd", false},
      {"config.example.com/config.json", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpClient::IsAllowedUrl(c.url), c.allowed) << c.url;
}

TEST_F(HttpClientTest, AnswerArrivesOnlyThroughTheMainThreadQueue) {
  server.SetAnswer(Reply(200, R"({"CoinToContinue": 150})"));
  bool called = false;
  std::thread::id calledOn;
  HttpResponse got;
  client.Get({server.Url()}, [&](HttpResponse r) {
    called = true;
    calledOn = std::this_thread::get_id();
    got = std::move(r);
  });
  // The worker finishes and posts; nothing runs until the main thread drains. (The wait
  // must not drain the queue itself: an answer posted just before a drain would run there.)
  for (int i = 0; i < 2000 && queue->Pending() == 0 && !called; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Both halves are needed: the answer has been posted, and the callback has not run by itself.
  ASSERT_TRUE(queue->Pending() > 0 && !called);
  queue->Drain();
  ASSERT_TRUE(called);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(got.result, R::Ok);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, R"({"CoinToContinue": 150})");
  EXPECT_EQ(server.lastRequestLine(), "GET /config.json HTTP/1.1");
}

TEST_F(HttpClientTest, FailuresAreReportedAsTheirKind) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Answer answer;
    bool hang;
    size_t maxBytes;
    R expected;
  } cases[] = {
      {"server error", Reply(500, "oops"), false, 1024, R::HttpStatus},
      {"not found", Reply(404, ""), false, 1024, R::HttpStatus},
      {"declared body over the cap", Reply(200, std::string(5000, 'x')), false, 1000, R::TooLarge},
      {"undeclared body over the cap", Reply(200, std::string(5000, 'x')), false, 1000,
       R::TooLarge},
      {"body exactly at the cap", Reply(200, std::string(1000, 'x')), false, 1000, R::Ok},
      {"server never answers", Reply(200, "{}"), true, 1024, R::Timeout},
  };
  // Index 3 is the "undeclared body" row, so it has to follow if rows are added above it. Without
  // a declared length the cap can only take effect while the body is being read.
  cases[3].answer.contentLength = false;
  for (const auto& c : cases) {
    server.SetAnswer(c.answer);
    // Set in every round, so a hang does not carry over into the next case.
    server.SetHang(c.hang);
    // The last field is the body cap, and it is inclusive: 1000 bytes pass a cap of 1000.
    HttpRequest request{server.Url(), 300, 0, c.maxBytes};
    HttpResponse r = Fetch(request);
    EXPECT_EQ(r.result, c.expected)
        << c.name << ": " << engine::ToString(r.result) << " " << r.error;
    EXPECT_EQ(r.ok(), c.expected == R::Ok) << c.name;
    if (c.expected == R::HttpStatus) {
      EXPECT_EQ(r.status, c.answer.status) << c.name;
    }
    EXPECT_EQ(r.error.find("127.0.0.1"), std::string::npos) << "the address stays out of the error";
  }
}

TEST_F(HttpClientTest, RefusedAddressesNeverReachTheNetwork) {
  // The name only begins like the loopback address. It carries the server's real port, and the
  // request count must still stay at 0.
  HttpResponse r = Fetch({"http://127.0.0.1.example.com:" + std::to_string(server.port()) + "/"});
  EXPECT_EQ(r.result, R::Refused);
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpClientTest, RedirectsMayOnlyLeadToHttps) {
  auto redirect = Reply(302, "");
  // This address would be allowed if requested directly; as a redirect target it is refused
  // because it is not https.
  redirect.location = server.Url("/elsewhere.json");
  server.SetAnswer(redirect);
  HttpResponse r = Fetch({server.Url()});
  EXPECT_EQ(r.result, R::Refused) << engine::ToString(r.result) << " " << r.error;
  // One request for the redirect itself, none for its target.
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWithoutCallingBack) {
  server.SetHang(true);
  bool called = false;
  {
    // Lives in its own block so that it is destroyed while the server still holds the request
    // open.
    HttpClient shortLived(queue);
    shortLived.Get({server.Url(), 60000}, [&](HttpResponse) { called = true; });
    // Wait until the request is really in flight before dropping the client.
    ASSERT_TRUE(DrainUntil(*queue, [&] { return server.requests() > 0; }));
  }
  queue->Drain();
  EXPECT_FALSE(called);
  // The cancelled request must not leave an answer in the queue either, where a later drain would
  // call back into a finished test.
  EXPECT_EQ(queue->Pending(), 0u);
}

TEST(HttpClientBlocking, SameTransferOnTheCallingThread) {
  LoopbackHttpServer server;
  server.SetAnswer(Reply(200, "[1,2,3]"));
  HttpResponse ok = HttpClient::GetBlocking({server.Url()});
  EXPECT_EQ(ok.result, R::Ok);
  EXPECT_EQ(ok.body, "[1,2,3]");
  server.SetAnswer(Reply(500, "down"));
  EXPECT_EQ(HttpClient::GetBlocking({server.Url()}).result, R::HttpStatus);
  // With nothing listening any more there is no HTTP status to report, so the failure has to be a
  // network error.
  server.Stop();
  EXPECT_EQ(HttpClient::GetBlocking({server.Url(), 300}).result, R::NetworkError);
}

}  // namespace
