/*
 * Drives the consent prompt with simulated taps, then checks the stored answer, the events sent
 * and the callback that lets the game go on. A separate case covers the report made after a visit
 * to the tracking settings.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"
#include "services/platform/ATTController.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs during static initialization, before any test starts. The final 0 keeps a value already
// present in the environment.
const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

TEST(ATTController, TheConsentPromptIsAskedOnceAndItsAnswerIsKept) {
  // Each pass builds a new world, and the first check confirms that the earlier answer is gone.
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
    EXPECT_EQ(notNowSent, !allow);
    // Asked once: the next start goes straight on.
    ATTController::ShowIfNeeded([&] { ++done; });
    // The callback runs inside ShowIfNeeded this time, with no frame stepped, so the count is 2 at
    // once.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(prompt->IsShowing());
  }
}

TEST(ATTController, AfterTheTrackingSettingsTheAnswerIsReportedOnce) {
  testing_support::HeadlessWorld world;
  // The stored 1 marks a visit as not yet reported. The first check sends the event and sets it
  // back to 0, so the second sends nothing.
  engine::PlayerPrefs::SetInt(ATTController::ClickedATTSettingKey, 1);
  ATTController::SaveShowNativeATT();
  ATTController::CheckAndTrackEventReaskATT();
  ATTController::CheckAndTrackEventReaskATT();
  auto& events = TrackingManager::I()->recorded();
  // Must stop the test on failure, because the iterator found next is dereferenced.
  ASSERT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.name == "ShowReaskATT"; }), 1);
  auto it = std::find_if(events.begin(), events.end(), [](auto& e) { return e.name == "ShowReaskATT"; });
  EXPECT_EQ(std::get<std::string>(it->params.at("allow")), "true");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ATTController::ClickedATTSettingKey), 0);
}

}  // namespace
