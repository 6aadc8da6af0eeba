/*
 * Drives IPDetector through real HTTP exchanges with a loopback server, inside a headless world
 * whose frames are stepped by hand. The fixture turns JSON text into settings, starts a lookup and
 * alternates short real sleeps with frames until the detector reports its end. The tests then
 * compare the address in use, the remembered one and the request line the server saw. World,
 * server and detector are made anew for each test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "engine/storage/PrefStore.h"
#include "services/platform/IPDetector.h"
#include "tests/engine/net/support/LoopbackHttpServer.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using testing_support::LoopbackHttpServer;

// The callback answers nullopt for whatever name it is asked, so the values come from the JSON
// text.
engine::Settings SettingsOf(const std::string& json) {
  std::string error;
  auto s = engine::Settings::FromJson(json, &error, [](const std::string&) { return std::nullopt; });
  EXPECT_TRUE(s) << error;
  return *s;
}

class IPDetectorTest : public ::testing::Test {
 protected:
  // Runs one lookup against the server and waits for it to end.
  void Lookup(const std::string& extra = "") {
    // `extra` is spliced in directly after the last value, so it has to start with a comma when it
    // is not empty.
    auto settings = SettingsOf(R"({"ip_lookup_enabled": "true", "ip_lookup_url": ")" +
                               server.Url("/json") + R"(", "ip_lookup_key": "ABCDE12345fghij",
                               "ip_lookup_timeout_ms": 300)" + extra + "}");
    host = world.scene().CreateGameObject("host")->AddComponent<engine::Component>();
    detector->RequestIP(host, settings);
    // At most 400 rounds of 5 ms, about 2 s, which leaves ample room for the 300 ms timeout. The
    // sleep gives the network real time, the step gives the world a frame.
    for (int i = 0; i < 400 && !detector->finished(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      world.StepFrames(1);
    }
    // A fatal failure leaves only this helper; the calling test still goes on to its own checks.
    ASSERT_TRUE(detector->finished());
  }

  testing_support::HeadlessWorld world;
  LoopbackHttpServer server;
  std::unique_ptr<IPDetector> detector = std::make_unique<IPDetector>();
  engine::Component* host = nullptr;
};

TEST_F(IPDetectorTest, AGoodAnswerIsUsedAndRememberedOutOfPlainSight) {
  server.SetAnswer({200, R"({"status":"success","query":"198.51.100.23"})"});
  Lookup();
  EXPECT_EQ(detector->GetIPAddress(), "198.51.100.23");
  EXPECT_EQ(server.lastRequestLine(), "GET /json?key=ABCDE12345fghij HTTP/1.1");
  // The stored text must exist but not show the address, while reading it through the detector
  // gives the address back unchanged.
  std::string stored = engine::PlayerPrefs::GetString(IPDetector::KEY_CURRENT_IP);
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("198.51"), std::string::npos);
  EXPECT_EQ(detector->GetIPAddressFromPlayerData(), "198.51.100.23");
  // Neither the address nor the key is ever logged.
  for (const auto& line : world.logs().lines()) {
    EXPECT_EQ(line.text.find("198.51.100.23"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("ABCDE12345"), std::string::npos) << line.text;
  }
}

TEST_F(IPDetectorTest, BadAnswersAndSilenceKeepTheRememberedAddress) {
  struct Case {
    const char* what;
    LoopbackHttpServer::Answer answer;
    bool hang = false;
  };
  // The server error and the oversized answer carry a well-formed address, so only the status or
  // the size can be the reason to refuse them. That address differs from the remembered one, so a
  // wrong acceptance would show.
  const Case cases[] = {
      {"error object", {200, R"({"status":"fail","message":"invalid key"})"}},
      {"not an address", {200, R"({"query":"localhost; rm -rf"})"}},
      {"not JSON", {200, "<html>hello</html>"}},
      {"server error", {500, R"({"query":"203.0.113.1"})"}},
      {"too large", {200, R"({"query":"203.0.113.1","pad":")" + std::string(8000, 'x') + "\"}"}},
      {"no answer in time", {200, ""}, true},
  };
  for (const Case& c : cases) {
    detector->SetIPAddressToPlayerData("192.0.2.77");
    server.SetAnswer(c.answer);
    server.SetHang(c.hang);
    Lookup();
    EXPECT_EQ(detector->GetIPAddress(), "192.0.2.77") << c.what;
    EXPECT_EQ(detector->GetIPAddressFromPlayerData(), "192.0.2.77") << c.what;
    // A new instance for the next case, so that nothing of the finished lookup carries over.
    detector = std::make_unique<IPDetector>();
  }
  // The last case left the server hanging; end that before the fixture is torn down.
  server.SetHang(false);
}

TEST_F(IPDetectorTest, NoLookupUnlessEnabledWithAUsableEndpointAndKey) {
  const std::string url = server.Url("/json");
  EXPECT_EQ(IPDetector::RequestUrl(SettingsOf(R"({"ip_lookup_url": ")" + url + R"("})")), "");
  EXPECT_EQ(IPDetector::RequestUrl(SettingsOf(R"({"ip_lookup_enabled": "false", "ip_lookup_url": ")" + url + R"("})")), "");
  EXPECT_EQ(IPDetector::RequestUrl(SettingsOf(R"({"ip_lookup_enabled": "true", "ip_lookup_url": "http://example.com/json"})")), "");
  // The ampersand in this key would add a second parameter to the query; the result is an empty
  // URL, not an escaped key.
  EXPECT_EQ(IPDetector::RequestUrl(SettingsOf(R"({"ip_lookup_enabled": "true", "ip_lookup_url": ")" + url +
                                              R"(", "ip_lookup_key": "abc&admin=1"})")), "");
  // An endpoint that already has a query gets the key joined with "&"; the plain /json path of the
  // lookup test gets "?key=" instead.
  EXPECT_EQ(IPDetector::RequestUrl(SettingsOf(R"({"ip_lookup_enabled": "true", "ip_lookup_url": ")" + url +
                                              R"(?lang=en", "ip_lookup_key": "k1"})")), url + "?lang=en&key=k1");
  // Off by default: nothing is asked.
  host = world.scene().CreateGameObject("host")->AddComponent<engine::Component>();
  // A lookup that is not started never counts as finished, so waiting for finished() here would
  // only run out the limit.
  detector->RequestIP(host, SettingsOf("{}"));
  world.StepFrames(3);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_FALSE(detector->finished());
  EXPECT_EQ(detector->GetIPAddress(), "");
}

}  // namespace
