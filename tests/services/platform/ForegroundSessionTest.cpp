#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "services/ads/SessionFlag.h"
#include "services/analytics/TrackingManager.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const bool kAssets = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

int Sent(const std::string& name) {
  const auto& events = TrackingManager::I()->recorded();
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [&](const AnalyticsEvent& e) { return e.name == name; }));
}

TEST(ForegroundSessionTest, EachReturnFromTheBackgroundCountsOneSession) {
  testing_support::HeadlessWorld world;
  ResetSessionStatics();
  BuildGameScene(world.scene());
  world.StepFrames(2);
  GameManager* gm = GameManager::I();
  GameData::IncreaseSession();
  GameData::IncreaseSession();
  GameData::IncreaseSession();
  GameData::IncreaseSession();  // 4: the next session is a milestone
  // A foreground entry without a background before it (the start) counts nothing.
  gm->OnApplicationPause(false);
  EXPECT_EQ(GameData::GetSessions(), 4);
  // Back from the background, announced twice (two entry points): one session.
  world.loop().SetApplicationPaused(true);
  world.loop().SetApplicationPaused(false);
  gm->OnApplicationPause(false);
  EXPECT_EQ(GameData::GetSessions(), 5);
  EXPECT_EQ(Sent("user_play_SS5"), 1);
  // Back from an ad the game itself opened: no session; the next return counts.
  Pelorin::Ads::SessionFlag::Enable = false;
  world.loop().SetApplicationPaused(true);
  world.loop().SetApplicationPaused(false);
  EXPECT_EQ(GameData::GetSessions(), 5);
  EXPECT_TRUE(Pelorin::Ads::SessionFlag::Enable);
  world.loop().SetApplicationPaused(true);
  world.loop().SetApplicationPaused(false);
  EXPECT_EQ(GameData::GetSessions(), 6);
}

}  // namespace
