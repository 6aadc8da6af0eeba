/*
 * Checks the store link and rating memory of RatingCotroller and the consent prompt of
 * ATTController. Both keep their answers in the player preferences, which each headless world
 * replaces with an empty in-memory store. Effects are observed from outside: through a replaced
 * URL opener, through taps on the prompt's buttons and through the events that TrackingManager
 * recorded.
 */
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"
#include "services/platform/ATTController.h"
#include "services/platform/RatingCotroller.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Set during static initialisation, so the tests find it; a value already in the environment wins.
const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

// The callback supplies no value for any name, so only the JSON text decides.
engine::Settings With(std::string json) {
  std::string error;
  auto s = engine::Settings::FromJson(json, &error, [](const std::string&) { return std::nullopt; });
  return *s;
}

TEST(RatingCotroller, RatingTwiceOpensTheStorePageTwiceAndRemembersItOnce) {
  testing_support::HeadlessWorld world;
  std::vector<std::string> opened;
  // The replacement records the link instead of opening it. It is static and refers to the local
  // `opened`, so it has to be cleared before the test returns.
  RatingCotroller::OpenUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  EXPECT_FALSE(RatingCotroller::isRated());
  RatingCotroller::Rate();
  RatingCotroller::Rate();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.pelorin.twinfall");
  EXPECT_TRUE(RatingCotroller::isRated());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rate"), 1);
  RatingCotroller::OpenUrl = nullptr;
}

TEST(RatingCotroller, TheLinkComesFromTheSettingsAndOnlySafeOnesAreUsed) {
  testing_support::HeadlessWorld world;
  // "{0}" in the template is replaced by the application id. The other cases, a plain http link,
  // two placeholders and an id with characters such as "&", give the complete built-in link, not a
  // repaired form of the configured one.
  struct Case {
    const char* json;
    const char* link;
  } cases[] = {
      {R"({"store_link_template":"https://store.example/app/{0}/rate","application_id":"org.twin_fall"})",
       "https://store.example/app/org.twin_fall/rate"},
      {R"({"store_link_template":"http://store.example/{0}"})",
       "https://play.google.com/store/apps/details?id=com.pelorin.twinfall"},
      {R"({"store_link_template":"https://store.example/{0}?x={0}"})",
       "https://play.google.com/store/apps/details?id=com.pelorin.twinfall"},
      {R"({"application_id":"x&y=1;rm -rf"})",
       "https://play.google.com/store/apps/details?id=com.pelorin.twinfall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::Settings settings = With(c.json);
    // Only a pointer to the loop's local is handed over, so it is withdrawn at the end of each
    // round, before that local is destroyed.
    engine::Settings::SetCurrent(&settings);
    EXPECT_EQ(RatingCotroller::StoreLink(), c.link);
    engine::Settings::SetCurrent(nullptr);
  }
}

TEST(ATTController, TheConsentPromptIsAskedOnceAndItsAnswerIsKept) {
  // Each answer gets its own world; with shared preferences the second round would find the
  // question already answered.
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "allow" : "not now");
    testing_support::HeadlessWorld world;
    EXPECT_FALSE(ATTController::ConsentAnswered());
    int done = 0;
    ATTController::ShowIfNeeded([&] { ++done; });
    world.StepFrames(1);
    ATTController* prompt = ATTController::I();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsShowing());
    // The callback is held back while the prompt is open and runs only once a button is tapped.
    EXPECT_EQ(done, 0);
    world.Tap((allow ? prompt->AllowButtonScreenRect() : prompt->NotNowButtonScreenRect()).center());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(prompt->IsShowing());
    EXPECT_TRUE(ATTController::ConsentAnswered());
    EXPECT_EQ(ATTController::HasConsent(), allow);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowATT"), allow ? 1 : 0);
    auto& events = TrackingManager::I()->recorded();
    bool notNowSent =
        std::any_of(events.begin(), events.end(), [](auto& e) { return e.name == "NotNowATTClicked"; });
    // Only the refusal is tracked under this name, so its presence has to be the opposite of
    // `allow`.
    EXPECT_EQ(notNowSent, !allow);
    // Asked once: the next start goes straight on.
    ATTController::ShowIfNeeded([&] { ++done; });
    // The second callback runs inside the call, with no frame stepped, which takes the count from
    // 1 to 2.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(prompt->IsShowing());
  }
}

TEST(ATTController, AfterTheTrackingSettingsTheAnswerIsReportedOnce) {
  testing_support::HeadlessWorld world;
  // Stands for a player who went to the tracking settings; the check reports only after this, and
  // the flag is back at 0 at the end. The second check therefore has nothing to report.
  engine::PlayerPrefs::SetInt(ATTController::ClickedATTSettingKey, 1);
  ATTController::SaveShowNativeATT();
  ATTController::CheckAndTrackEventReaskATT();
  ATTController::CheckAndTrackEventReaskATT();
  auto& events = TrackingManager::I()->recorded();
  // Fatal on purpose: the iterator found next is dereferenced without a test of its own.
  ASSERT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.name == "ShowReaskATT"; }), 1);
  auto it = std::find_if(events.begin(), events.end(), [](auto& e) { return e.name == "ShowReaskATT"; });
  // The parameter is the text "true", not a boolean; std::get would throw for another type.
  EXPECT_EQ(std::get<std::string>(it->params.at("allow")), "true");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ATTController::ClickedATTSettingKey), 0);
}

}  // namespace
