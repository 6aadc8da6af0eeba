/*
 * Checks how a comma-separated ads text becomes network options, and how Resolve layers the file,
 * the environment and the command line before MakeConfig turns the result into a config, or null
 * when ads are off. Apply edits the settings in place, so successive calls build on each other.
 * Environment variables come from a map passed in by the test, so the machine's own variables do
 * not affect the results.
 */
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "services/ads/AdsSettings.h"

#include <map>
#include <string>

namespace {

using Pelorin::Ads::AdsSettings;

// The returned lookup owns a copy of the map, so it stays valid after the argument is gone. A
// missing name gives nullopt, which keeps unset apart from set but empty.
engine::Settings::EnvLookup Environment(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(AdsSettings, ThePiecesSetTheNetworkAndOffTurnsAdsOff) {
  AdsSettings s;
  std::string error;
  ASSERT_TRUE(s.Apply("fill=0.25,latency=2,showfail=0.5,order=reward-after-close", "--ads", &error)) << error;
  EXPECT_DOUBLE_EQ(s.network.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.network.latency, 2);
  EXPECT_DOUBLE_EQ(s.network.showFailRate, 0.5);
  EXPECT_EQ(s.network.rewardOrder, adnet::RewardOrder::RewardAfterClose);
  EXPECT_TRUE(s.enabled);
  ASSERT_TRUE(s.Apply("order=close-without-reward", "--ads", &error));
  EXPECT_EQ(s.network.rewardOrder, adnet::RewardOrder::CloseWithoutReward);
  EXPECT_DOUBLE_EQ(s.network.fillRate, 0.25) << "pieces not given stay";
  ASSERT_TRUE(s.Apply("off", "--ads", &error));
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.MakeConfig(), nullptr);
  // Turning ads off and on again only flips the switch: the fill rate of 0.25 from the first call
  // is still there.
  ASSERT_TRUE(s.Apply("on", "--ads", &error));
  ASSERT_NE(s.MakeConfig(), nullptr);
  EXPECT_DOUBLE_EQ(s.MakeConfig()->Network.fillRate, 0.25);
}

TEST(AdsSettings, ABadPieceIsRefusedByNameAndChangesNothing) {
  // Pairs each text with the fragment its error must contain. A trailing comma leaves an empty
  // last piece, reported as '', and a trailing space is not trimmed but makes the number invalid.
  const std::pair<const char*, const char*> cases[] = {
      {"fill=1.5", "'fill=1.5'"},
      {"fill=0.5,latency=abc", "'latency=abc'"},
      {"showfail=-0.1", "'showfail=-0.1'"},
      {"fill=nan", "'fill=nan'"},
      {"latency=1e9", "'latency=1e9'"},
      {"order=sideways", "'order=sideways'"},
      {"colour=red", "unknown setting 'colour'"},
      {"fill", "'fill'"},
      {"fill=0.5,", "''"},
      {"", "no setting given"},
      {"fill=0.5 ", "'fill=0.5 '"},
  };
  for (auto [text, named] : cases) {
    SCOPED_TRACE(text);
    AdsSettings s;
    std::string error;
    EXPECT_FALSE(s.Apply(text, "--ads", &error));
    EXPECT_NE(error.find(named), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // message open with its source.
    EXPECT_EQ(error.rfind("--ads: ", 0), 0u) << error;
    // Matters most for "fill=0.5,latency=abc": the valid first piece must not stay applied when
    // the second one fails.
    EXPECT_DOUBLE_EQ(s.network.fillRate, adnet::NetworkOptions{}.fillRate);
  }
}

TEST(AdsSettings, TheCommandLineGoesOverTheEnvironmentWhichGoesOverTheFile) {
  std::string error;
  // The environment text replaces the file's text whole, so latency=3 is lost, while the command
  // line is applied piece by piece: showfail goes from 0.3 to 0.4 and fill stays 0.2. The app key
  // is a separate setting and still comes from the file.
  auto settings =
      engine::Settings::FromJson(R"({"ads":"fill=0.1,latency=3","ads_app_key":"file-key"})", &error,
                                 Environment({{"TWINFALL_ADS", "fill=0.2,showfail=0.3"}}));
  ASSERT_TRUE(settings);
  auto s = AdsSettings::Resolve(*settings, std::string("showfail=0.4"), &error);
  ASSERT_TRUE(s) << error;
  EXPECT_DOUBLE_EQ(s->network.fillRate, 0.2);
  EXPECT_DOUBLE_EQ(s->network.latency, adnet::NetworkOptions{}.latency)
      << "the environment replaces the file's text";
  EXPECT_DOUBLE_EQ(s->network.showFailRate, 0.4);
  EXPECT_EQ(s->MakeConfig()->Platform().AppId, "file-key");

  auto bad = engine::Settings::FromJson(R"({"ads":"fill=2"})", &error, Environment({}));
  // Cleared so that the message checked below can only come from this Resolve.
  error.clear();
  EXPECT_FALSE(AdsSettings::Resolve(*bad, std::nullopt, &error));
  EXPECT_NE(error.find("the setting 'ads'"), std::string::npos) << error;
}

TEST(AdsSettings, WithNothingSetAdsAreOnWithTheNetworksDefaults) {
  std::string error;
  auto s = AdsSettings::Resolve(engine::Settings(Environment({})), std::nullopt, &error);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->enabled);
  auto config = s->MakeConfig();
  ASSERT_NE(config, nullptr);
  // A default app id is filled in even when no source gives one.
  EXPECT_FALSE(config->Platform().AppId.empty());
  EXPECT_DOUBLE_EQ(config->Network.fillRate, adnet::NetworkOptions{}.fillRate);
}

}  // namespace
