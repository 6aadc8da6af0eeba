#include <gtest/gtest.h>

#include "core/AutoPlayer.h"
#include "core/DragableObject.h"
#include "core/SaveLoadManager.h"
#include "core/TutorialManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "screens/BoosterButton.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/Localization.h"
#include "ui/ParticleHighlight.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace screens_test {
namespace {

using engine::Vec2;
using engine::Vec3;

// The first level and the booster tutorials as the player sees them: what the in-game
// screen draws of the tutorial's state, and what the field does meanwhile.
class TutorialTest : public ScreensTest {
 protected:
  TutorialManager* tut() { return TutorialManager::I(); }
  std::vector<DragableObject*>& Live() { return logic()->DragableObjects(); }

  Vec2 ScreenOf(DragableObject* d) {
    Vec3 s = engine::Camera::main()->WorldToScreenPoint(d->transform().position());
    return {s.x, s.y};
  }
  // Where the HUD's hand is, when it shows.
  std::optional<Vec2> Hand() {
    if (!game->HandImage || !game->HandImage->gameObject().activeInHierarchy()) return std::nullopt;
    Vec3 p = game->HandImage->transform().position();
    return Vec2{p.x, p.y};
  }
  // The live-list position of the object the hand is over, -1 when it is over none.
  int HandOver() {
    auto hand = Hand();
    if (!hand) return -1;
    for (size_t i = 0; i < Live().size(); ++i)
      if (Vec2::Distance(*hand, ScreenOf(Live()[i])) < 1.0f) return static_cast<int>(i);
    return -2;
  }
  void StartTutorialLevel() {
    GameData::SetCurrentLevel(0);
    gm->StartNewLevel(false);
  }
  void Down(Vec2 p) {
    world.PointerDown(p);
    world.StepFrames(1);
  }
  void Up(Vec2 p) {
    world.PointerUp(p);
    world.StepFrames(1);
  }
  Vec2 EmptySpace() {
    // Between the two columns of the layout, over no object and under no HUD.
    return ScreenOf(Live()[0]) * 0.5f + ScreenOf(Live()[3]) * 0.5f;
  }
  bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  bool Shown(engine::GameObject* g) { return g && g->activeInHierarchy(); }
};

TEST_F(TutorialTest, TheBotPlaysTheFirstLevelThroughThePointerFollowingTheHand) {
  StartTutorialLevel();
  ASSERT_EQ(Live().size(), 8u);
  const float clockAtStart = clock->RemainTime();
  // The bot joins once the hand has shown the first object for a second.
  AutoPlayer* bot = nullptr;
  struct Row {
    double t;
    int step;
    int held;
    int handTarget;  // what the tutorial names
    int handOver;    // what the HUD's hand is drawn over
    std::optional<Vec2> hand;
    float praise;
    std::string instruction;
  };
  std::vector<Row> rows;
  int firstMatchRow = -1;
  auto instruction = [&]() -> std::string {
    if (!Shown(game->TutInstruction.get())) return "";
    const std::string& text = game->TextTutInstruction->text;
    return text == Tr("tutorial.instruction1") ? "first" : text == Tr("tutorial.instruction2") ? "second" : text;
  };
  // The screen draws the tutorial as the frame before left it (its widgets follow in the
  // late update, the hand's delayed calls run with the tweens after it).
  int named = -1, held = -1;
  for (int frame = 0; frame < 60 * 14 && Opened("Clear") == 0; ++frame) {
    if (frame == 120) bot = world.scene().CreateGameObject("Bot")->AddComponent<AutoPlayer>(AutoPlayer::Skill{2, 0}, 11);
    int drawnTarget = named, drawnHeld = held;
    world.StepFrames(1);
    named = tut()->HandVisible ? tut()->HandTargetIndex : -1;
    held = tut()->GetIndexOfObjectInTutorial(logic()->CurrentDragableObject());
    if (frame % 6 != 5) continue;
    rows.push_back({world.time(), tut()->TutorialIndex(), drawnHeld, drawnTarget, HandOver(), Hand(),
                    game->Compliment->alpha, instruction()});
    if (firstMatchRow < 0 && tut()->TutorialIndex() == 2) firstMatchRow = static_cast<int>(rows.size()) - 1;
  }
  ASSERT_NE(bot, nullptr);

  std::printf("   t  step held hand  over     hand (x, y)  praise  instruction\n");
  for (const Row& r : rows) {
    char hand[32] = "       -      ";
    if (r.hand) std::snprintf(hand, sizeof hand, "(%5.0f, %5.0f)", r.hand->x, r.hand->y);
    std::printf("%5.2f  %d   %3d  %3d  %3d  %s  %5.2f  %s\n", r.t, r.step, r.held, r.handTarget, r.handOver,
                hand, r.praise, r.instruction.c_str());
  }

  ASSERT_GE(firstMatchRow, 0) << "the bot never matched";
  bool sawObject0 = false, sawPartner = false, sawPraise = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.t);
    // Wherever the tutorial names an object, the HUD draws the hand over that very object.
    if (r.handTarget >= 0) {
      EXPECT_EQ(r.handOver, r.handTarget);
    } else {
      EXPECT_FALSE(r.hand.has_value());
    }
    if (r.t < 1.0) {
      EXPECT_EQ(r.handTarget, -1) << "the hand comes after a second";
    }
    if (static_cast<int>(i) < firstMatchRow) {
      EXPECT_EQ(r.step, 1);
      if (r.held < 0 && r.handTarget >= 0) {
        EXPECT_EQ(r.handTarget, 0);  // nothing held: the first object
        sawObject0 = true;
      }
      if (r.held >= 0 && r.handTarget >= 0) {
        EXPECT_EQ(r.handTarget, r.held ^ 1);  // held: its partner
        sawPartner = true;
      }
    } else {
      EXPECT_EQ(r.step, 2);
      EXPECT_EQ(r.handTarget, -1) << "no guidance after the first match";
      sawPraise = sawPraise || r.praise > 0.99f;
    }
  }
  EXPECT_TRUE(sawObject0);
  EXPECT_TRUE(sawPartner);
  EXPECT_TRUE(sawPraise) << "the compliment after the first match";
  // The praise is gone again and the second instruction stays.
  EXPECT_EQ(rows.back().praise, 0);
  EXPECT_EQ(Opened("Clear"), 1);
  bool secondShown = false;
  for (const Row& r : rows) secondShown = secondShown || r.instruction == "second";
  EXPECT_TRUE(secondShown);
  // The level has no clock: none shown, none running.
  EXPECT_EQ(clock->RemainTime(), clockAtStart);
  EXPECT_FALSE(clock->IsTimeUp());
  EXPECT_FLOAT_EQ(game->TransformTimeProgress->anchorMin().y, game->TransformTimeProgressAnchorMin.y + 1);
}

TEST_F(TutorialTest, ThePointerHidesTheHandWhichComesBackOnTheRightObject) {
  StartTutorialLevel();
  world.AdvanceSeconds(1.2);
  ASSERT_EQ(HandOver(), 0);
  ParticleHighlight* marker = ParticleHighlight::I();
  ASSERT_TRUE(marker->showing());
  EXPECT_NEAR(marker->position().x, Live()[0]->transform().position().x, 1e-4f);
  // The hand pulses: its scale goes to 0.9 and back every 0.6 s.
  float smallest = 1;
  for (int i = 0; i < 36; ++i) {
    world.StepFrames(1);
    smallest = std::min(smallest, game->HandImage->transform().localScale().x);
  }
  EXPECT_NEAR(smallest, 0.9f, 0.01f);

  // Empty space: the hand goes at the press and comes back a second after the release.
  Vec2 empty = EmptySpace();
  Down(empty);
  EXPECT_EQ(HandOver(), -1);
  EXPECT_FALSE(marker->showing());
  Up(empty);
  world.AdvanceSeconds(0.9);
  EXPECT_EQ(HandOver(), -1);
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(HandOver(), 0);

  // Holding another object than the one shown: the hand moves to its partner.
  DragableObject* third = Live()[2];
  DragableObject* fourth = Live()[3];
  Down(ScreenOf(third));
  Up(ScreenOf(third));
  ASSERT_EQ(logic()->CurrentDragableObject(), third);
  EXPECT_EQ(HandOver(), 3);
  EXPECT_TRUE(marker->showing());
  EXPECT_NEAR(marker->position().z, fourth->transform().position().z, 1e-4f);
  // Matching that pair, not the one first shown, still ends the guidance.
  Down(ScreenOf(fourth));
  Up(ScreenOf(fourth));
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(tut()->TutorialIndex(), 2);
  EXPECT_EQ(Live().size(), 6u);
  world.AdvanceSeconds(1.5);
  EXPECT_EQ(HandOver(), -1);
  EXPECT_FALSE(marker->showing());
}

// Clearing the level while the praise still plays: the praise's last step fades the
// instruction back in, which must not leave it over the clear's popup.
TEST_F(TutorialTest, AQuickClearEndsThePraiseAndTheInstructionForGood) {
  StartTutorialLevel();
  world.AdvanceSeconds(1.2);
  for (int pair = 0; pair < 4; ++pair) {
    DragableObject* a = Live()[0];
    DragableObject* b = Live()[1];
    Tap(ScreenOf(a));
    Tap(ScreenOf(b));
    world.AdvanceSeconds(0.45);  // re-checked: the next pair is first in the list
  }
  ASSERT_TRUE(logic()->IsComplete());
  ASSERT_GT(game->Compliment->alpha, 0) << "cleared while the praise shows";
  world.AdvanceSeconds(3);
  EXPECT_FALSE(Shown(game->TutInstruction.get()));
  EXPECT_FALSE(Shown(game->Compliment.get()));
  EXPECT_EQ(tut()->TutInstructionAlpha, 0);
}

// The fifth level teaches the hint, the tenth the freeze, each until it is used once.
TEST_F(TutorialTest, BoosterTutorialsShowUntilTheBoosterIsUsedAndNeverAgain) {
  struct Case {
    int level;
    const char* usedKey;
    bool hint;
  } cases[] = {{4, "usedHint", true}, {9, "usedFreeze", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usedKey);
    BoosterButton* asked = (c.hint ? game->ButtonHint : game->ButtonFreeze).get();
    BoosterButton* other = (c.hint ? game->ButtonFreeze : game->ButtonHint).get();
    engine::RectTransform* hand = (c.hint ? game->TutHandHint : game->TutHandFreeze).get();
    engine::RectTransform* bubble = (c.hint ? game->TutHintInstruction : game->TutFreezeInstruction).get();
    const int rest = c.hint ? 0 : 1;
    ASSERT_EQ(asked->transform().GetSiblingIndex(), rest);

    StartLevel(c.level);
    ASSERT_TRUE(tut()->IsTutorialBooster());
    // The screen is dimmed, the button asked for stands in front of the dimming, the other
    // behind it; a hand and a bubble point at it.
    EXPECT_TRUE(Shown(game->BoosterTutCanvasgroup.get()));
    EXPECT_FLOAT_EQ(game->BoosterTutCanvasgroup->alpha, 1);
    EXPECT_EQ(asked->transform().GetSiblingIndex(), 2);
    EXPECT_LT(other->transform().GetSiblingIndex(), game->BoosterTutCanvasgroup->transform().GetSiblingIndex());
    EXPECT_TRUE(Shown(hand));
    EXPECT_TRUE(Shown(bubble));
    EXPECT_TRUE(Shown(c.hint ? game->HintGlow.get() : game->FreezeGlow.get()));
    EXPECT_EQ(Child(&bubble->gameObject(), "Text")->GetComponent<engine::Text>()->text,
              Tr(c.hint ? "tutorial.hint" : "tutorial.freeze"));
    // The hand sweeps 50 units towards its button and back, every 1.4 s.
    Vec2 restAt = c.hint ? game->tempAnchoredPosHint : game->tempAnchoredPosFreeze;
    float nearest = 0;
    for (int i = 0; i < 84; ++i) {
      world.StepFrames(1);
      nearest = std::max(nearest, std::fabs(hand->anchoredPosition().x - restAt.x));
      EXPECT_FLOAT_EQ(hand->anchoredPosition().y, restAt.y);
    }
    EXPECT_NEAR(nearest, 50, 1);
    // Play is held: the clock stands still and a tap on the field reaches nothing.
    float time = clock->RemainTime();
    Tap(ScreenOf(Live()[0]));
    world.AdvanceSeconds(1);
    EXPECT_EQ(clock->RemainTime(), time);
    EXPECT_EQ(logic()->CurrentDragableObject(), nullptr);
    EXPECT_EQ(logic()->CurrentSelectedObject(), nullptr);

    // The player uses the booster: the tutorial is over for good.
    int matches = logic()->totalMatches;
    TapOn("Game", c.hint ? "ButtonHint" : "ButtonFreeze");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.usedKey, 0), 1);
    EXPECT_FALSE(tut()->IsTutorialBooster());
    world.AdvanceSeconds(0.6);
    if (c.hint)
      EXPECT_EQ(logic()->totalMatches, matches + 1) << "the hint's pair is matched";
    else
      EXPECT_TRUE(clock->IsFreeze());
    EXPECT_FALSE(Shown(game->BoosterTutCanvasgroup.get()));
    EXPECT_FALSE(Shown(hand));
    EXPECT_FALSE(Shown(bubble));
    EXPECT_EQ(asked->transform().GetSiblingIndex(), rest);
    if (!c.hint) world.AdvanceSeconds(12);  // the freeze ends
    time = clock->RemainTime();
    world.AdvanceSeconds(1);
    EXPECT_LT(clock->RemainTime(), time) << "the clock runs again";

    // The same level again: no tutorial any more.
    StartLevel(c.level);
    EXPECT_FALSE(tut()->IsTutorialBooster());
    EXPECT_FALSE(Shown(game->BoosterTutCanvasgroup.get()));
  }
}

// Leaving a level while a tutorial shows takes all of it away: the hand, the dimming and
// the held play (GameManager skips the field and the clock while a booster tutorial shows).
TEST_F(TutorialTest, ATutorialLeftEarlyLeavesNothingBehind) {
  auto expectNothingLeft = [&] {
    EXPECT_FALSE(tut()->IsTutorialBooster());
    EXPECT_FALSE(tut()->HandVisible);
    EXPECT_FALSE(ParticleHighlight::I()->showing());
    world.StepFrames(2);
    EXPECT_FALSE(Shown(game->BoosterTutCanvasgroup.get()));
    EXPECT_FALSE(Shown(game->TutHandHint.get()));
    EXPECT_FALSE(Shown(game->TutHintInstruction.get()));
    EXPECT_FALSE(Shown(game->HandImage.get()));
    EXPECT_FALSE(Shown(game->TutInstruction.get()));
    EXPECT_EQ(game->ButtonHint->transform().GetSiblingIndex(), 0);
  };

  {
    SCOPED_TRACE("home from the pause popup, then Play restores the level");
    StartLevel(4);
    ASSERT_TRUE(tut()->IsTutorialBooster());
    PressBack();  // the pause button is under the dimming; the back key still pauses
    world.AdvanceSeconds(0.6);
    ASSERT_EQ(states->TopPopup(), "Pause");
    TapOn("Pause", "ButtonHome");
    world.AdvanceSeconds(1.5);
    ASSERT_EQ(states->CurrentStateName(), "Home");
    expectNothingLeft();
    ASSERT_TRUE(GameData::HasSaveGame());
    TapOn("Home", "ButtonPlay");
    world.AdvanceSeconds(2);
    ASSERT_EQ(states->CurrentStateName(), "Game");
    ASSERT_FALSE(Live().empty());
    expectNothingLeft();
    float time = clock->RemainTime();
    world.AdvanceSeconds(2);
    EXPECT_LT(clock->RemainTime(), time) << "the restored level plays";
  }
  {
    SCOPED_TRACE("a restore while a booster tutorial shows");
    GameData::SaveGame("");
    engine::PlayerPrefs::SetInt("usedHint", 0);
    StartLevel(4);
    ASSERT_TRUE(tut()->IsTutorialBooster());
    SaveLoadManager::I()->UpdateGameData();
    SaveLoadManager::I()->InitGameData();
    SaveLoadManager::I()->RestoreGame();
    expectNothingLeft();
  }
  {
    SCOPED_TRACE("a restore while the first level's hand and praise show");
    StartTutorialLevel();
    world.AdvanceSeconds(1.2);
    Tap(ScreenOf(Live()[0]));
    Tap(ScreenOf(Live()[1]));
    world.AdvanceSeconds(0.8);  // the praise is up
    ASSERT_GT(game->Compliment->alpha, 0);
    GameData::SetCurrentLevel(4);
    StartLevel(4);  // a record of the fifth level to restore
    SaveLoadManager::I()->UpdateGameData();
    StartTutorialLevel();
    world.AdvanceSeconds(1.2);
    ASSERT_TRUE(tut()->HandVisible);
    GameData::SetCurrentLevel(4);
    SaveLoadManager::I()->InitGameData();
    SaveLoadManager::I()->RestoreGame();
    expectNothingLeft();
    EXPECT_EQ(game->Compliment->alpha, 0);
  }
  {
    SCOPED_TRACE("the app goes to the background during a press on the first level");
    StartTutorialLevel();
    world.AdvanceSeconds(1.2);
    ASSERT_EQ(HandOver(), 0);
    Down(EmptySpace());
    ASSERT_EQ(HandOver(), -1);
    world.loop().SetApplicationPaused(true);
    world.loop().SetApplicationPaused(false);  // the release never came
    EXPECT_FALSE(gm->MouseState()) << "the press ended with the trip away";
    world.AdvanceSeconds(1.1);
    EXPECT_EQ(HandOver(), 0) << "the hand is back";
  }
}

}  // namespace
}  // namespace screens_test
