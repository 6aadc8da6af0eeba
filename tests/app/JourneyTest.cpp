/*
 * Checks the journey, in which a bot plays through the game's screens and answers them. The
 * command tests start the real executable and read its exit code and output, where each line is a
 * JSON object and the summary comes last. The other tests work in-process through
 * JourneyPolicy::Parse or RunJourneyHeadless, whose result carries the lines, summary and error as
 * fields. Each in-process run keeps a HeadlessWorld alive around it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/journey/Journey.h"
#include "app/journey/JourneyPolicy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/SimplePopup.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsSettings.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "tests/core/levels/support/RunTwinfall.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>

using Json = nlohmann::json;
using testing_support::Lines;
using testing_support::RunTwinfall;

namespace {

// Evaluated during static initialisation, before any test body runs. The final 0 tells setenv not
// to overwrite, so a value set from outside wins.
const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

// Keeps the order of visits and any repeats. The summary has the key "screens", not "screen", so
// it is passed over.
std::vector<std::string> ScreensOf(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    Json j = Json::parse(l);
    if (j.contains("screen")) out.push_back(j["screen"]);
  }
  return out;
}

// The real executable from a fresh data folder: the same seed and options print the same
// bytes, every screen line has its fields, and what is stored afterwards is what the
// summary says.
TEST(JourneyCommand, TheSameSeedPrintsTheSameBytesAndTheStoreAgreesWithTheSummary) {
  // Two folders, because a second run in the same one would start from the progress stored by the
  // first and print different lines.
  testing_support::TempDir a, b;
  std::vector<std::string> args = {"--headless", "--autoplay", "--journey", "--count", "3", "--seed", "4"};
  auto runA = args, runB = args;
  runA.insert(runA.end(), {"--data-dir", a.path()});
  runB.insert(runB.end(), {"--data-dir", b.path()});
  auto first = RunTwinfall(runA, a.path());
  auto second = RunTwinfall(runB, b.path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  auto lines = Lines(first.out);
  ASSERT_GE(lines.size(), 5u);
  auto screens = ScreensOf(lines);
  EXPECT_EQ(std::vector<std::string>(screens.begin(), screens.begin() + 4),
            (std::vector<std::string>{"Home", "StateBoosterSelect", "Game", "Clear"}));
  // The last line is left out because it is the summary, which has other fields.
  for (const auto& l : std::vector<std::string>(lines.begin(), lines.end() - 1)) {
    Json j = Json::parse(l);
    for (const char* key : {"screen", "level", "coins", "stars", "boosters"}) EXPECT_TRUE(j.contains(key)) << l;
  }
  Json summary = Json::parse(lines.back());
  ASSERT_EQ(summary["levels"].size(), 3u);
  for (const auto& level : summary["levels"]) EXPECT_EQ(level["result"], "cleared") << level.dump();
  // Home is shown once for three games: after a clear the journey goes on to the next level
  // without returning there.
  EXPECT_EQ(summary["screens"]["Home"], 1);
  EXPECT_EQ(summary["screens"]["Game"], 3);

  auto shown = RunTwinfall({"data", "show", "--data-dir", a.path()}, a.path());
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  Json prefs = Json::parse(shown.out)["preferences"];
  // The stored level counts from zero and the summary's from one, so a stored 3 matches a summary
  // of 4.
  EXPECT_EQ(prefs.value("level", 0) + 1, summary["level"]);
  EXPECT_EQ(prefs.value("diamond", 0), summary["coins"]);
  // The number beside each key is used when that preference is not in the store, so an unwritten
  // booster count is still compared.
  for (auto [key, fallback] : {std::pair{"hint", 5}, {"freeze", 5}, {"magnet", 3}, {"timeBooster", 3}})
    EXPECT_EQ(prefs.value(key, fallback), summary["boosters"][key]) << key;
}

TEST(JourneyCommand, BadOptionsAreRefused) {
  testing_support::TempDir dir;
  // One case for each way to be wrong: an unknown value, a choice without a value, an unknown
  // place to visit and an unknown key.
  for (const char* policy : {"continue=maybe", "rate", "visit=moon", "colour=red"}) {
    auto r = RunTwinfall({"--headless", "--autoplay", "--journey", "--policy", policy, "--data-dir", dir.path()},
                         dir.path());
    EXPECT_EQ(r.exitCode, 2) << policy;
    EXPECT_NE(r.err.find("--policy"), std::string::npos) << r.err;
  }
}

TEST(JourneyPolicy, ParsesEveryChoice) {
  JourneyPolicy p;
  std::string error;
  ASSERT_TRUE(JourneyPolicy::Parse("continue=coins,skip=no,boosters=buy,rate=yes,visit=settings+pause", p, &error))
      << error;
  EXPECT_EQ(p.continueWith, "coins");
  EXPECT_EQ(p.skipWith, "no");
  EXPECT_EQ(p.boosters, "buy");
  EXPECT_TRUE(p.rate);
  // Parses into the same object again: only the named choice changes, so the visits set by the
  // first call must still be there below.
  ASSERT_TRUE(JourneyPolicy::Parse("ads=skip", p, &error)) << error;
  EXPECT_TRUE(p.skipAds);
  EXPECT_TRUE(p.visitSettings && p.visitPause && !p.visitLeaderboard);
  JourneyPolicy defaults;
  EXPECT_EQ(defaults.continueWith, "video");
  EXPECT_EQ(defaults.boosters, "use");
  EXPECT_FALSE(defaults.rate);
}

// A slow, careless bot on a short journey meets the time-up and the fail popup and
// answers them (no video is ready: it declines, then restarts).
TEST(Journey, AWeakBotMeetsTheTimeUpAndTheFailPopup) {
  testing_support::HeadlessWorld storage;
  JourneyOptions o;
  o.count = 3;
  o.seed = 2;
  // At 0.6 taps per second with an error rate of 0.3 the clock runs out before the pairs do. The
  // fixed seed makes the outcome repeatable.
  o.tapsPerSecond = 0.6f;
  o.errorRate = 0.3f;
  JourneyResult r = RunJourneyHeadless(o);
  ASSERT_EQ(r.exitCode, 0) << r.error;
  auto screens = ScreensOf(r.lines);
  for (const char* s : {"Home", "StateBoosterSelect", "Game", "Clear", "TimeUp", "Fail"})
    EXPECT_NE(std::find(screens.begin(), screens.end(), s), screens.end()) << s;
  Json summary = Json::parse(r.summary);
  EXPECT_EQ(summary["levels"].back()["result"], "failed");
  EXPECT_GT(summary["levels"].back()["pairs_left"].get<int>(), 0);
}

// The bot closes full-screen ads through their close button, as a player would: once
// watched, a rewarded video pays; closed as soon as it may be (ads=skip), none pays. Every
// rewarded request is answered either way.
TEST(Journey, TheBotWatchesOrSkipsAdsThroughTheirCloseButton) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip" : "watch");
    testing_support::HeadlessWorld storage;
    Pelorin::Ads::AdsSettings settings;
    std::string error;
    ASSERT_TRUE(settings.Apply("fill=1", "--ads", &error)) << error;
    // Without this the ad could close by itself, and the test would not show that the bot presses
    // the button.
    settings.network.autoClose = false;
    Pelorin::Ads::AdsManager::DefaultConfig = settings.MakeConfig();
    JourneyOptions o;
    o.count = 3;
    o.seed = 2;
    o.tapsPerSecond = 0.6f;
    o.errorRate = 0.3f;
    o.policy.skipAds = skip;
    JourneyResult r = RunJourneyHeadless(o);
    // Cleared before the first ASSERT after the run, since a failing ASSERT returns at once and
    // would leave this static set for later tests.
    Pelorin::Ads::AdsManager::DefaultConfig = nullptr;
    ASSERT_EQ(r.exitCode, 0) << r.error;
    auto screens = ScreensOf(r.lines);
    EXPECT_NE(std::find(screens.begin(), screens.end(), "RewardedVideo"), screens.end());
    Json more = Json::parse(r.summary)["ads"]["MoreTime"];
    // Guards the comparisons below, which would also hold as 0 == 0 if no ad had been shown.
    ASSERT_GT(more["shown"].get<int>(), 0);
    EXPECT_EQ(more["rewarded_answered"], more["rewarded_requested"]);
    // With 2 videos shown, watching must pay 2 and skipping 0, though both count as answered.
    EXPECT_EQ(more["rewarded"].get<int>(), skip ? 0 : more["shown"].get<int>());
  }
}

// A screen the bot was never taught ends the run with an error that names it.
class OpensAStrangePopup : public engine::Component {
 public:
  void Update() override {
    // Waits until the journey is under way. The flag takes LoadPopup's result, so an attempt that
    // fails is repeated on the next frame and a successful one is not.
    if (!opened && scene().time().unscaledTime > 1.5) opened = StateManager::I()->LoadPopup("Mystery");
  }
  bool opened = false;
};

TEST(Journey, AScreenWithoutAnAnswererEndsTheRunNamingIt) {
  testing_support::HeadlessWorld storage;
  JourneyOptions o;
  o.count = 1;
  // The hook adds a working popup under a name that no answerer knows, plus the object that opens
  // it during play.
  o.onSceneBuilt = [](engine::Scene& scene) {
    layout::ScreenParts parts;
    layout::SimpleScreen<SimplePopup>(scene, *StateManager::I(), "Mystery", "rating.title", "", parts);
    scene.CreateGameObject("Opener")->AddComponent<OpensAStrangePopup>();
  };
  JourneyResult r = RunJourneyHeadless(o);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.error, "journey: no answerer for screen 'Mystery'");
  // A run that ends this way gives no summary, so a caller must look at the exit code or error
  // first.
  EXPECT_TRUE(r.summary.empty());
}

}  // namespace
