/*
 * Checks how TrackingManager routes an event and what it adds to it, by reading back its record.
 * An event sent the general way is recorded once, and a second time on the limited path when the
 * static list names it.
 */
#include <gtest/gtest.h>

#include "services/analytics/TrackingManager.h"
#include "tests/support/HeadlessWorld.h"

#include <string>

namespace {

// The limited list is static and outlives a test, so it is emptied afterwards. The world is
// declared first, so it exists before the manager is fetched.
class TrackingManagerTest : public ::testing::Test {
 protected:
  ~TrackingManagerTest() override { TrackingManager::SetLimitedEventList({}); }
  testing_support::HeadlessWorld world;
  TrackingManager& tracking = *TrackingManager::I();
};

TEST_F(TrackingManagerTest, GeneralEventsReachTheAttributionServiceOnlyWhenListed) {
  tracking.TrackEvent("TimeUp", "Level", std::string("4"));
  tracking.TrackLimitedEvent("CompleteLevel_5");
  ASSERT_EQ(tracking.recorded().size(), 2u);
  EXPECT_EQ(tracking.recorded()[0],
            (AnalyticsEvent{
                AnalyticsPath::General, "TimeUp", {{"Level", std::string("4")}}, std::nullopt}));
  EXPECT_EQ(tracking.recorded()[1].path, AnalyticsPath::Limited);

  tracking.ClearRecorded();
  TrackingManager::SetLimitedEventList({{"BuyHint", true}});
  tracking.TrackEvent("BuyHint");
  tracking.TrackEvent("BuyMagnet");
  // BuyHint is listed and recorded twice, limited first and then general; BuyMagnet is recorded
  // once, which makes three.
  ASSERT_EQ(tracking.recorded().size(), 3u);
  EXPECT_EQ(tracking.recorded()[0].path, AnalyticsPath::Limited);
  EXPECT_EQ(tracking.recorded()[0].name, "BuyHint");
  EXPECT_EQ(tracking.recorded()[1].path, AnalyticsPath::General);
  EXPECT_EQ(tracking.recorded()[2].name, "BuyMagnet");
}

TEST_F(TrackingManagerTest, AttributionIdIsAddedToGeneralEventsOnly) {
  tracking.AppsflyerID = "af-123";
  tracking.TrackEvent("START", "level", std::string("2"));
  tracking.TrackLimitedEvent("Rated");
  tracking.TrackAnalyticsDirect("user_play_SS5");
  const AnalyticsParams expected = {{"level", std::string("2")},
                                    {"appsflyer_id", std::string("af-123")}};
  EXPECT_EQ(tracking.recorded()[0].params, expected);
  // The limited and direct events stay without parameters although the id is set.
  EXPECT_TRUE(tracking.recorded()[1].params.empty());
  EXPECT_TRUE(tracking.recorded()[2].params.empty());
}

}  // namespace
