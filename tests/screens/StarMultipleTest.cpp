#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/NewPackController.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/RewardedVideo.h"
#include "screens/StateStarMultiple.h"
#include "services/analytics/TrackingManager.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/Localization.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace screens_test {
namespace {

using Outcome = RewardedVideo::Outcome;
using engine::PlayerPrefs;

class StarMultipleTest : public ScreensTest {
 protected:
  StateStarMultiple* popup() { return Popup<StateStarMultiple>("StarMultiple"); }

  // The popup after a clear with `stars`, fully open.
  void Open(int stars) {
    game->StarCount = stars;
    states->LoadPopup("StarMultiple");
    world.AdvanceSeconds(0.5);
    ASSERT_EQ(states->TopPopup(), "StarMultiple");
  }
  // Stops the sweep with the indicator at `x`.
  void StopAt(float x) {
    engine::DOTween::PauseById(StateStarMultiple::INDICATOR_TWEEN_ID);
    popup()->Indicator->SetAnchoredPosition({x, popup()->Indicator->anchoredPosition().y});
  }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : TrackingManager::I()->recorded()) names.push_back(e.name);
    return names;
  }
  bool Sent(const std::string& name) {
    auto names = Events();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

// The zones of the scale at their bounds: the middle gives x5, the ends x2, and a bound
// belongs to the zone nearer the middle on the left and to the outer one on the right.
TEST_F(StarMultipleTest, TheMultiplierOfEachPointOfTheScale) {
  const std::array<float, 4> bounds{60.9f, 157.7f, 235.4f, 309.1f};
  struct Row {
    float x;
    int m;
  };
  for (Row r : std::vector<Row>{{0, 5},        {10, 5},      {60.8f, 5},   {60.9f, 4},   {-60.9f, 5},
                                {-61, 4},      {157.6f, 4},  {157.7f, 3},  {-157.7f, 4}, {-157.8f, 3},
                                {235.3f, 3},   {235.4f, 2},  {-235.4f, 3}, {-235.5f, 2}, {267, 2},
                                {-267, 2}}) {
    EXPECT_EQ(StateStarMultiple::MultipleIndexAt(r.x, bounds), r.m) << r.x;
  }
  // The sweep runs between the ends, and the caption follows the zone it crosses.
  game->StarCount = 7;
  states->LoadPopup("StarMultiple");
  world.StepFrames(1);
  EXPECT_LT(popup()->Indicator->anchoredPosition().x, -260);
  EXPECT_EQ(popup()->TextMultiple->text, Tr("star_multiple.claim_x", 2));
  world.AdvanceSeconds(0.5);
  float x = popup()->Indicator->anchoredPosition().x;
  EXPECT_GT(x, -100);
  EXPECT_LT(x, 100);
  EXPECT_EQ(popup()->TextMultiple->text, Tr("star_multiple.claim_x", popup()->MultipleIndex()));
}

// Claim banks the level's stars, counts the claim, says "MULTI_NORMAL" and goes on to the
// clear popup; a second tap on the way out does nothing. The chest keeps its cap.
TEST_F(StarMultipleTest, ClaimBanksTheStarsOnceAndGoesOnToTheClearPopup) {
  PlayerPrefs::SetInt("StarChestProgress", 990);
  PlayerPrefs::SetInt("totalPack", 3);  // the next pack is 10 levels away
  Open(35);
  TapOn("StarMultiple", "ButtonClaim");
  TapOn("StarMultiple", "ButtonClaim");
  world.AdvanceSeconds(1);
  EXPECT_EQ(GameData::GetStarChestProgress(), 1000);
  EXPECT_EQ(GameData::GetStarMultipleCount(), 4);
  auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "MULTI_NORMAL"), 1);
  EXPECT_EQ(states->TopPopup(), "Clear");
  EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 1);
  EXPECT_EQ(Opened("Clear"), 1);
}

// Claim xN for a video: the indicator stops where it is tapped, the stars are multiplied by
// that zone (7 at x = 10 give 35), the count goes up by one as for a plain claim, the text
// counts up to the total, and the popup goes on by itself; a plain claim meanwhile does
// nothing. When the progress completes a pack, the pack progress popup comes instead.
TEST_F(StarMultipleTest, AVideoClaimMultipliesByTheZoneWhereTheIndicatorStopped) {
  std::vector<std::string> asked;
  std::function<void(Outcome)> answer;
  RewardedVideo::ScopedStandIn standIn([&](const std::string& reason, std::function<void(Outcome)> done) {
    asked.push_back(reason);
    answer = std::move(done);
  });
  PlayerPrefs::SetInt("StarChestProgress", 100);
  PlayerPrefs::SetInt("StarMultipleCount", 7);  // seven plain claims since the last video
  PlayerPrefs::SetInt("levelProgressUnlockPack", 1);  // one more clear brings the first pack
  Open(7);
  world.AdvanceSeconds(0.6);  // the video button wakes with the next refresh
  ASSERT_TRUE(popup()->ButtonMultiple->IsInteractable());
  StopAt(10);
  TapOn("StarMultiple", "ButtonMultiple");
  ASSERT_EQ(asked, std::vector<std::string>{"StarMultiple"});
  // While the video plays nothing else is taken, and the indicator stays put.
  TapOn("StarMultiple", "ButtonClaim");
  world.AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(popup()->Indicator->anchoredPosition().x, 10);
  EXPECT_EQ(GameData::GetStarChestProgress(), 100);
  answer(Outcome::Rewarded);
  EXPECT_EQ(GameData::GetStarChestProgress(), 135);
  EXPECT_EQ(GameData::GetStarMultipleCount(), 3);
  EXPECT_TRUE(Sent("ua_claim_star_video_5"));
  EXPECT_FALSE(Sent("MULTI_NORMAL"));
  TapOn("StarMultiple", "ButtonClaim");
  // The stars fly in and the count runs from 7 to 35.
  std::vector<int> shown;
  for (int i = 0; i < 90; ++i) {
    world.StepFrames(1);
    const std::string& t = popup()->TextStarQuanlity->text;
    int n = std::stoi(t.substr(t.find('>') + 1));
    if (shown.empty() || shown.back() != n) shown.push_back(n);
  }
  EXPECT_EQ(shown.front(), 7);
  EXPECT_EQ(shown.back(), 35);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  world.AdvanceSeconds(1.5);
  EXPECT_EQ(GameData::GetStarChestProgress(), 135);
  EXPECT_EQ(states->TopPopup(), "NewPackProgress");
  EXPECT_EQ(Opened("Clear"), 0);
}

// A video that was not shown or was left early grants nothing: the indicator sweeps on
// and both buttons work again. Without any video ready the video button is dead.
TEST_F(StarMultipleTest, AVideoThatDidNotPayGrantsNothingAndTheSweepGoesOn) {
  for (Outcome outcome : {Outcome::Declined, Outcome::NotShown}) {
    RewardedVideo::ScopedStandIn standIn(
        [&](const std::string&, std::function<void(Outcome)> done) { done(outcome); });
    Open(20);
    world.AdvanceSeconds(0.6);
    StopAt(-200);
    TapOn("StarMultiple", "ButtonMultiple");
    float stopped = popup()->Indicator->anchoredPosition().x;
    world.AdvanceSeconds(0.2);
    EXPECT_NE(popup()->Indicator->anchoredPosition().x, stopped) << "the sweep goes on";
    EXPECT_EQ(GameData::GetStarChestProgress(), 0);
    EXPECT_FALSE(popup()->didGetStars());
    TapOn("StarMultiple", "ButtonClaim");
    world.AdvanceSeconds(1);
    EXPECT_EQ(GameData::GetStarChestProgress(), 20);
    PlayerPrefs::SetInt("StarChestProgress", 0);
    states->ExitPopUpAll();
    world.AdvanceSeconds(1);
  }
  Open(5);
  world.AdvanceSeconds(1);
  EXPECT_FALSE(popup()->ButtonMultiple->IsInteractable());
  TapOn("StarMultiple", "ButtonMultiple");
  EXPECT_EQ(Requests("StarMultiple"), 0);
}

// With no stars the popup still opens and either claim adds nothing.
TEST_F(StarMultipleTest, ZeroStarsOpenThePopupAndAddNothing) {
  RewardedVideo::ScopedStandIn standIn(
      [](const std::string&, std::function<void(Outcome)> done) { done(Outcome::Rewarded); });
  Open(0);
  world.AdvanceSeconds(0.6);
  StopAt(0);
  TapOn("StarMultiple", "ButtonMultiple");
  world.AdvanceSeconds(3);
  EXPECT_EQ(GameData::GetStarChestProgress(), 0);
  EXPECT_EQ(GameData::GetStarMultipleCount(), 3);
  EXPECT_FALSE(states->IsPopupShowing("StarMultiple"));
}

}  // namespace
}  // namespace screens_test
