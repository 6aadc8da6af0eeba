/*
 * Drives a RemoteConfigSource against a loopback HTTP server or a local file and checks what its
 * getters answer. A successful fetch stores the document in the cache file, but the source that
 * fetched it answers with the new values only after Activate. A second source made over the same
 * data folder stands for the next start of the game and begins with the cached document. Time
 * comes from the now field, so expiry is tested without waiting.
 */
#include <gtest/gtest.h>

#include "data/RemoteConfigSource.h"
#include "tests/engine/net/support/LoopbackHttpServer.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

using testing_support::LoopbackHttpServer;
using Source = RemoteConfigSource;

namespace {

LoopbackHttpServer::Answer Reply(int status, std::string body) {
  LoopbackHttpServer::Answer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

class RemoteConfigSourceTest : public ::testing::Test {
 protected:
  // The limits are small on purpose: a server that hangs is given up after 300 ms, and a body of
  // 5000 characters is already over the 4096 byte cap. The now function reads the fixture's field
  // at each call, so a test can move time for a source that already exists.
  Source::Options ServerOptions() {
    Source::Options o;
    o.url = server.Url();
    o.timeoutMs = 300;
    o.maxBytes = 4096;
    o.cacheFolder = &world.data();
    o.now = [this] { return now; };
    return o;
  }
  std::unique_ptr<Source> Make(Source::Options o) {
    auto s = std::make_unique<Source>(std::move(o), world.scene().mainThreadShared());
    // Later checks depend on these two defaults: 100 is the answer whenever no remote or cached
    // value is active.
    s->SetDefaults({{"CoinToContinue", int64_t{100}}, {"OptionLevelFail", std::string("1|0|0")}});
    return s;
  }
  // Steps frames (the queue drains at the start of each) until the fetch is handled.
  bool Fetch(Source& s, double expiry = 0) {
    // Empty means not handled yet, which a plain bool could not tell apart from a fetch that
    // failed.
    std::optional<bool> result;
    s.FetchAsync(expiry, [&](bool ok) { result = ok; });
    // At least 3 seconds in all, ten times the 300 ms timeout, so a hanging server is reported as
    // a failed fetch and not as an unhandled one.
    for (int i = 0; i < 600 && !result; ++i) {
      world.StepFrames(1);
      if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(result.has_value()) << "the fetch was never handled";
    return result.value_or(false);
  }
  std::string Cache() { return world.data().Read(Source::kCacheFileName).value_or(""); }

  testing_support::HeadlessWorld world;
  LoopbackHttpServer server;
  int64_t now = 1'700'000'000;
};

TEST_F(RemoteConfigSourceTest, FetchedValuesApplyAfterActivationAndAreCached) {
  server.SetAnswer(Reply(200, R"({"CoinToContinue": 150, "RepeatObject": "1,3"})"));
  auto s = Make(ServerOptions());
  EXPECT_EQ(s->GetLong("CoinToContinue"), 100);
  ASSERT_TRUE(Fetch(*s));
  EXPECT_EQ(s->GetLong("CoinToContinue"), 100) << "not active before Activate";
  ASSERT_TRUE(s->Activate());
  EXPECT_FALSE(s->Activate()) << "nothing new the second time";
  EXPECT_EQ(s->GetLong("CoinToContinue"), 150);
  EXPECT_EQ(s->GetString("RepeatObject"), "1,3");
  EXPECT_EQ(s->GetString("OptionLevelFail"), "1|0|0");
  EXPECT_EQ(s->SourceOf("CoinToContinue"), Source::ValueSource::Remote);
  EXPECT_EQ(s->SourceOf("OptionLevelFail"), Source::ValueSource::Default);
  EXPECT_EQ(s->SourceOf("Nothing"), Source::ValueSource::Static);
  // Two defaults and two remote values share CoinToContinue, which leaves three distinct keys.
  EXPECT_EQ(s->ValueCount(), 3u);
  EXPECT_NE(Cache().find("\"RepeatObject\":\"1,3\""), std::string::npos);
}

TEST_F(RemoteConfigSourceTest, AnOfflineStartPlaysWithTheLastGoodDocument) {
  server.SetAnswer(Reply(200, R"({"CoinToContinue": 150})"));
  // Activate is not called here, so the fetch alone must have written the cache that the next
  // source reads.
  ASSERT_TRUE(Fetch(*Make(ServerOptions())));
  server.Stop();

  // Starts recording after the first source is done, so the lines checked at the end belong to the
  // offline start.
  testing_support::LogRecorder logs;
  auto next = Make(ServerOptions());
  EXPECT_EQ(next->GetLong("CoinToContinue"), 150) << "the cache is active from the start";
  EXPECT_FALSE(Fetch(*next));
  EXPECT_FALSE(next->Activate());
  EXPECT_EQ(next->GetLong("CoinToContinue"), 150);
  EXPECT_FALSE(next->lastError().empty());
  // The failure may be logged, but the server's address must not appear in the text.
  for (const auto& line : logs.lines())
    EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;
}

TEST_F(RemoteConfigSourceTest, BadAnswersFailTheFetchAndKeepTheCache) {
  server.SetAnswer(Reply(200, R"({"CoinToContinue": 150})"));
  ASSERT_TRUE(Fetch(*Make(ServerOptions())));
  const std::string goodCache = Cache();
  // The server error carries a well-formed document with the value 1, so the status has to be
  // judged before the body is used.
  struct Case {
    const char* name;
    LoopbackHttpServer::Answer answer;
    bool hang;
    const char* why;
  } cases[] = {
      {"server error", Reply(500, R"({"CoinToContinue": 1})"), false, "HTTP status 500"},
      {"not JSON", Reply(200, "<html>maintenance</html>"), false, "not valid JSON"},
      {"not an object", Reply(200, "[1, 2]"), false, "not a JSON object"},
      {"over the size cap", Reply(200, R"({"a": ")" + std::string(5000, 'x') + "\"}"), false,
       "larger than"},
      {"nested too deep",
       Reply(200, R"({"a": )" + std::string(100, '[') + std::string(100, ']') + "}"), false,
       "nested"},
      {"never answers", Reply(200, "{}"), true, "timed out"},
  };
  for (const auto& c : cases) {
    server.SetAnswer(c.answer);
    // Set for every case, because the server is shared and would otherwise keep the previous
    // setting.
    server.SetHang(c.hang);
    // A new source holds nothing from earlier cases, so the 150 below can only come from the cache
    // file.
    auto s = Make(ServerOptions());
    EXPECT_FALSE(Fetch(*s)) << c.name;
    EXPECT_NE(s->lastError().find(c.why), std::string::npos) << c.name << ": " << s->lastError();
    EXPECT_EQ(s->GetLong("CoinToContinue"), 150) << c.name;
    EXPECT_EQ(Cache(), goodCache) << c.name;
  }
}

TEST_F(RemoteConfigSourceTest, ADocumentNestedTooDeeplyIsRefused) {
  std::string deep = R"({"a": )" + std::string(200, '[') + std::string(200, ']') + "}";
  std::string why;
  // The limit of 1 << 20 bytes is far above this text of about 400 characters, so depth is the
  // only reason left to refuse it.
  EXPECT_FALSE(Source::ParseDocument(deep, 1 << 20, &why));
  EXPECT_NE(why.find("nested"), std::string::npos);
  EXPECT_TRUE(Source::ParseDocument(R"({"a": [[1]]})", 1 << 20, &why));
}

TEST_F(RemoteConfigSourceTest, CachedDocumentIsReusedWithinTheExpiry) {
  server.SetAnswer(Reply(200, R"({"CoinToContinue": 150})"));
  auto s = Make(ServerOptions());
  ASSERT_TRUE(Fetch(*s, 3600));
  EXPECT_EQ(server.requests(), 1);
  // At 3599 seconds the document is still within the expiry of 3600; the further 2 make 3601 and
  // force a new request. A reused document still counts as a successful fetch.
  now += 3599;
  ASSERT_TRUE(Fetch(*s, 3600));
  EXPECT_EQ(server.requests(), 1) << "fresh enough: no request";
  now += 2;
  ASSERT_TRUE(Fetch(*s, 3600));
  EXPECT_EQ(server.requests(), 2);
  ASSERT_TRUE(Fetch(*s, 0));
  EXPECT_EQ(server.requests(), 3) << "expiry 0 always asks the server";
}

TEST_F(RemoteConfigSourceTest, ADesignersFileReplacesTheServer) {
  server.SetAnswer(Reply(200, R"({"CoinToContinue": 150})"));
  std::string path = world.data().root() + "/designer.json";
  std::ofstream(path) << R"({"CoinToContinue": 7})";
  // The server's address stays in these options, so a request count of 0 shows that the file takes
  // its place.
  auto o = ServerOptions();
  o.localFile = path;
  auto s = Make(o);
  ASSERT_TRUE(Fetch(*s));
  s->Activate();
  EXPECT_EQ(s->GetLong("CoinToContinue"), 7);
  EXPECT_EQ(server.requests(), 0);

  o.localFile = world.data().root() + "/missing.json";
  // A missing file fails the fetch, although the address of a working server is still set.
  EXPECT_FALSE(Fetch(*Make(o)));
}

TEST_F(RemoteConfigSourceTest, NoAddressMeansBuiltInValuesAndNoNetwork) {
  server.SetAnswer(Reply(200, R"({"CoinToContinue": 150})"));
  ASSERT_TRUE(Fetch(*Make(ServerOptions())));  // leaves a cache behind
  auto o = ServerOptions();
  o.url.clear();
  auto s = Make(o);
  EXPECT_FALSE(Fetch(*s));
  EXPECT_EQ(s->GetLong("CoinToContinue"), 100)
      << "the cache stands in only for a configured server";
  // The one request is the fetch that filled the cache.
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemoteConfigSourceTest, ValuesConvertToTheAskedTypeOrReportWhyNot) {
  std::string path = world.data().root() + "/values.json";
  std::ofstream(path) << R"({"b1": true, "b2": "yes", "b3": 0, "b4": "maybe",
      "l1": 42, "l2": " 43 ", "l3": 44.0, "l4": 44.5, "l5": "x", "l6": 18446744073709551615,
      "d1": 0.25, "d2": "1e3", "d3": "nan", "s1": "text", "s2": 5, "s3": {"level": {"count": [1]}},
      "n": null, "CoinToContinue": "lots"})";
  Source::Options o;
  o.localFile = path;
  auto s = Make(o);
  ASSERT_TRUE(Fetch(*s));
  s->Activate();
  std::string p;
  // Both helpers receive the getter's result, so p has been filled by the time they run. ok
  // demands that no problem was reported and bad that one was; both clear p for the next call and
  // pass the value on for comparison.
  auto ok = [&](auto v) {
    EXPECT_TRUE(p.empty()) << p;
    p.clear();
    return v;
  };
  auto bad = [&](auto v) {
    EXPECT_FALSE(p.empty());
    p.clear();
    return v;
  };
  EXPECT_EQ(ok(s->GetBoolean("b1", &p)), true);
  EXPECT_EQ(ok(s->GetBoolean("b2", &p)), true);
  EXPECT_EQ(ok(s->GetBoolean("b3", &p)), false);
  EXPECT_EQ(bad(s->GetBoolean("b4", &p)), false);
  EXPECT_EQ(ok(s->GetLong("l1", &p)), 42);
  EXPECT_EQ(ok(s->GetLong("l2", &p)), 43);
  // A fraction of zero still counts as a whole number, but 44.5 is refused and not rounded. The
  // value of l6 is 2^64 - 1, beyond a signed 64-bit integer. Refused keys without an in-app
  // default answer 0.
  EXPECT_EQ(ok(s->GetLong("l3", &p)), 44);
  EXPECT_EQ(bad(s->GetLong("l4", &p)), 0);
  EXPECT_EQ(bad(s->GetLong("l5", &p)), 0);
  EXPECT_EQ(bad(s->GetLong("l6", &p)), 0);
  EXPECT_EQ(ok(s->GetDouble("d1", &p)), 0.25);
  EXPECT_EQ(ok(s->GetDouble("d2", &p)), 1000.0);
  // The text nan would parse as a floating-point value, yet it must be refused like any other
  // unusable text.
  EXPECT_EQ(bad(s->GetDouble("d3", &p)), 0.0);
  EXPECT_EQ(ok(s->GetString("s1", &p)), "text");
  EXPECT_EQ(ok(s->GetString("s2", &p)), "5");
  EXPECT_EQ(ok(s->GetString("s3", &p)), R"({"level":{"count":[1]}})") << "member order is kept";
  EXPECT_EQ(ok(s->GetString("n", &p)), "") << "null counts as absent";
  EXPECT_EQ(s->SourceOf("n"), Source::ValueSource::Static);
  // A boolean is not turned into 1 when a number is asked for.
  EXPECT_EQ(bad(s->GetLong("b1", &p)), 0);
  // A value of the wrong type answers the in-app default.
  EXPECT_EQ(bad(s->GetLong("CoinToContinue", &p)), 100);
}

}  // namespace
