/*
 * Checks how settings are read from JSON text or a file, how environment variables override them,
 * and how they become RemoteConfigSource options. The environment is a lookup function passed in,
 * so a test can use a fake map and not depend on the real process environment. Two rules recur: an
 * unusable value does not stop the other settings from loading, and messages may name a key but
 * must not show its value.
 */
#include <gtest/gtest.h>

#include "data/RemoteConfigSource.h"
#include "engine/platform/Settings.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>
#include <map>

using engine::Settings;

namespace {

// The map is captured by value, so the returned lookup stays valid after this call. An unknown
// name gives nullopt, which keeps unset apart from set but empty.
Settings::EnvLookup FakeEnvironment(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Settings, FileValuesWithTheEnvironmentWinning) {
  std::string error;
  auto s = Settings::FromJson(
      R"({"remote_config_url": "https://file.example/config.json",
                                  "remote_config_timeout_ms": 300, "store_link_ios": "x{0}",
                                  "debug": true})",
      &error, FakeEnvironment({{"TWINFALL_REMOTE_CONFIG_URL", "https://env.example/c"}}));
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->Get("remote_config_url"), "https://env.example/c");
  EXPECT_EQ(s->GetInteger("remote_config_timeout_ms"), 300);
  EXPECT_EQ(s->Get("store_link_ios"), "x{0}");
  // A JSON true reads back as text, while text that is no number, such as "x{0}", gives no integer
  // instead of 0.
  EXPECT_EQ(s->Get("debug"), "true");
  EXPECT_EQ(s->GetInteger("store_link_ios"), std::nullopt);
  EXPECT_FALSE(s->Has("ip_lookup_key"));
  EXPECT_EQ(s->GetOr("ip_lookup_key", "none"), "none");
  EXPECT_EQ(Settings::EnvironmentName("ip_lookup_key"), "TWINFALL_IP_LOOKUP_KEY");
}

TEST(Settings, ProblemsNeverQuoteAValue) {
  testing_support::LogRecorder logs;
  const std::string secret = "sk-live-7Q2w9ZpL4mN8xR1t";
  std::string error;
  // The object is never closed, so parsing fails just after the secret, where a parser's message
  // could easily quote what it had read.
  EXPECT_FALSE(Settings::FromJson("{\"ip_lookup_key\": \"" + secret + "\",", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find(secret), std::string::npos);
  // An object is not usable as a setting: loading still succeeds, the key is left out and the log
  // names it.
  auto s = Settings::FromJson(R"({"ip_lookup": {"key": ")" + secret + R"("}})", &error);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->Has("ip_lookup"));
  EXPECT_TRUE(logs.ContainsSubstring("ip_lookup"));
  for (const auto& line : logs.lines())
    EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST(Settings, TheDefaultFileIsOptionalAGivenOneIsNot) {
  testing_support::TempDir dir;
  std::string error;
  // The second argument decides: with false a missing file still yields a Settings, with true it
  // is an error that names the file.
  auto none = Settings::Load(Settings::DefaultPath(dir.path()), false, &error, FakeEnvironment({}));
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->Has("remote_config_url"));
  EXPECT_FALSE(Settings::Load(dir.path() + "/missing.json", true, &error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);

  std::ofstream(Settings::DefaultPath(dir.path()))
      << R"({"remote_config_url": "https://a.example/c"})";
  auto loaded =
      Settings::Load(Settings::DefaultPath(dir.path()), false, &error, FakeEnvironment({}));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Get("remote_config_url"), "https://a.example/c");
}

TEST(Settings, RemoteConfigOptionsComeFromTheSettings) {
  std::string error;
  auto s = Settings::FromJson(R"({"remote_config_url": "https://a.example/c",
      "remote_config_timeout_ms": "300", "remote_config_max_bytes": "-5"})",
                              &error, FakeEnvironment({}));
  ASSERT_TRUE(s);
  testing_support::LogRecorder logs;
  auto o = RemoteConfigSource::OptionsFromSettings(*s, "", nullptr);
  EXPECT_EQ(o.url, "https://a.example/c");
  EXPECT_EQ(o.timeoutMs, 300);
  EXPECT_EQ(o.maxBytes, 256u * 1024u);  // a bad cap keeps the default
  EXPECT_TRUE(logs.ContainsSubstring("remote_config_max_bytes"));
  EXPECT_FALSE(logs.ContainsSubstring("-5"));
}

}  // namespace
