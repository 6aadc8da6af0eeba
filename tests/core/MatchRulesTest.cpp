/*
 * Plays taps, slides and hints on a spawned pile and checks which object ends up held, which pairs
 * match and when the pair count follows. The fixture's Down, Move and Up each run one frame, and
 * the results are read back from GameLogicController and from the objects themselves. Tests that
 * tap or hint wait for spawning to end first, because presses are ignored until then. A match
 * marks both objects and takes them off the live list at once, while the count and the return to
 * the pool come 0.4 s later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/DragableObject.h"
#include "engine/render/Outline.h"
#include "tests/core/GameFixture.h"

using engine::Vec2;

namespace {

class MatchRulesTest : public GameTest {};

// The player's taps on a real pile, as the rules table lists them.
TEST_F(MatchRulesTest, TapTableOnARealPile) {
  StartLevel(2);
  WaitSpawned(2.0);
  enum Target { A, B, C, Empty };
  // The trailing underscores keep these names from hiding the fixture's Down, Move and Up, which
  // are called further down in this same function.
  enum Phase { Down_, Move_, Up_ };
  struct Step {
    Phase phase;
    Target at;
  };
  enum Expect { HeldA, HeldC, NothingHeld, Matched };
  struct Row {
    const char* player;
    // When set, A is tapped and given time to grow before the steps run, so the steps start with A
    // already held.
    bool startHoldingA;
    std::vector<Step> steps;
    Expect expect;
  } rows[] = {
      {"taps A with nothing held", false, {{Down_, A}, {Up_, A}}, HeldA},
      {"taps A again while holding it", true, {{Down_, A}, {Up_, A}}, HeldA},
      {"holding A, taps C of another model", true, {{Down_, C}, {Up_, C}}, HeldC},
      {"holding A, taps empty space and slides onto C", true, {{Down_, Empty}, {Move_, C}, {Up_, C}}, NothingHeld},
      {"presses on A, slides onto C, releases", false, {{Down_, A}, {Move_, C}, {Up_, C}}, HeldC},
      {"presses on A, slides onto empty space, releases", false, {{Down_, A}, {Move_, Empty}, {Up_, Empty}},
       NothingHeld},
      {"holding A, taps B of the same model", true, {{Down_, B}, {Up_, B}}, Matched},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.player);
    // The rows share one pile, so whatever the previous row left held is dropped first, and the
    // wait lets it shrink and settle before positions are read.
    TapAt(EmptySpace());
    world.AdvanceSeconds(0.5);
    ASSERT_EQ(logic->CurrentDragableObject(), nullptr);
    DragableObject *a, *b, *c;
    // Searched again for each row, because objects shift between rows and one that was visible
    // earlier may now be covered.
    ASSERT_TRUE(FindPairAndOther(a, b, c));
    // Where each target is on screen when the row starts (a matched object stops being pickable
    // at once, but the finger lifts where it went down).
    std::map<Target, Vec2> points{{Empty, EmptySpace()}};
    for (auto [t, d] : {std::pair{A, a}, {B, b}, {C, c}}) {
      auto p = ScreenOf(d);
      ASSERT_TRUE(p.has_value());
      points[t] = *p;
    }
    auto at = [&](Target t) { return points[t]; };
    if (row.startHoldingA) {
      TapAt(at(A));
      world.AdvanceSeconds(0.2);
      ASSERT_EQ(logic->CurrentDragableObject(), a);
    }
    // Read after the optional first tap, so that only the row's own steps can change the
    // difference.
    int matchesBefore = logic->totalMatches;
    for (const Step& s : row.steps) {
      Vec2 p = at(s.at);
      if (s.phase == Down_) Down(p);
      else if (s.phase == Move_) Move(p);
      else Up(p);
    }
    world.AdvanceSeconds(0.2);
    switch (row.expect) {
      case HeldA:
        EXPECT_EQ(logic->CurrentDragableObject(), a);
        // A held object grows to 1.2 times its own scale; the 0.2 s wait above gives the growth
        // time to finish.
        EXPECT_NEAR(a->transform().localScale().x, a->OriginScale().x * 1.2f, 0.01f);
        EXPECT_TRUE(a->GetOutline()->enabled());
        // A second tap on the held object must not match it with itself.
        EXPECT_EQ(logic->totalMatches, matchesBefore);
        break;
      case HeldC:
        EXPECT_EQ(logic->CurrentDragableObject(), c);
        EXPECT_NEAR(a->transform().localScale().x, a->OriginScale().x, 0.01f);  // A dropped back
        break;
      // Two rows end here: a slide that began on empty space does not pick up C, and a press on A
      // that slides off to empty space lets A go.
      case NothingHeld:
        EXPECT_EQ(logic->CurrentDragableObject(), nullptr);
        EXPECT_EQ(logic->totalMatches, matchesBefore);
        break;
      case Matched:
        EXPECT_TRUE(a->WillDestroy());
        EXPECT_TRUE(b->WillDestroy());
        EXPECT_EQ(logic->totalMatches, matchesBefore + 1);
        EXPECT_EQ(logic->CurrentDragableObject(), nullptr);
        break;
    }
  }
}

TEST_F(MatchRulesTest, AMatchFliesTogetherAndTheFieldIsRecountedAfterPointFourSeconds) {
  StartLevel(2);
  WaitSpawned();
  int pairsBefore = logic->PairCount();
  size_t liveBefore = Live().size();
  DragableObject *a, *b, *c;
  ASSERT_TRUE(FindPairAndOther(a, b, c));
  TapAt(*ScreenOf(a));
  world.AdvanceSeconds(0.2);
  // Taken once the hold has settled and before the match moves anything, since the meeting point
  // is worked out from these two positions.
  engine::Vec3 pa = a->transform().position(), pb = b->transform().position();
  TapAt(*ScreenOf(b));  // the match starts in this tap's down frame
  EXPECT_EQ(Live().size(), liveBefore - 2);  // both leave the list at once
  EXPECT_EQ(logic->PairCount(), pairsBefore);  // ...the count waits for the re-check
  EXPECT_EQ(a->gameObject().layer(), GameLogicController::kMatchingLayer);
  world.StepFrames(20);  // 0.35 s after the start
  EXPECT_EQ(logic->PairCount(), pairsBefore);
  float midX = (pa.x + pb.x) / 2;
  EXPECT_NEAR(a->transform().position().y, GameLogicController::DRAGABLE_HEIGHT, 0.05f);
  // With the pair at x = -2 and x = 4 the midpoint is 1, so this object may be anywhere from just
  // under 0 to just over 2.
  EXPECT_LT(std::abs(a->transform().position().x - midX), 1.01f);
  // The tap's release frame, the 20 frames and these 5 make 26 frames from the start, about 0.43
  // s; the re-check is due at frame 24.
  world.StepFrames(5);  // past 0.4 s
  EXPECT_EQ(logic->PairCount(), pairsBefore - 1);
  EXPECT_FALSE(a->gameObject().activeSelf());  // back in the pool
  EXPECT_FALSE(b->gameObject().activeSelf());
}

// A click so quick that its press and release reach the same frame.
TEST_F(MatchRulesTest, AQuickClickHoldsAndMatchesLikeASlowTap) {
  StartLevel(2);
  WaitSpawned();
  DragableObject *a, *b, *c;
  ASSERT_TRUE(FindPairAndOther(a, b, c));
  // TapAt runs a frame between press and release; here both are queued before any frame runs.
  auto quickClick = [&](Vec2 p) {
    world.PointerDown(p);
    world.PointerUp(p);
    world.StepFrames(2);
  };
  // Both points are read before the first click, while neither object is enlarged.
  Vec2 pa = *ScreenOf(a), pb = *ScreenOf(b);
  quickClick(pa);
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(logic->CurrentDragableObject(), a);
  EXPECT_NEAR(a->transform().localScale().x, a->OriginScale().x * 1.2f, 0.01f);
  int matchesBefore = logic->totalMatches;
  quickClick(pb);
  EXPECT_TRUE(a->WillDestroy());
  EXPECT_TRUE(b->WillDestroy());
  EXPECT_EQ(logic->totalMatches, matchesBefore + 1);
}

TEST_F(MatchRulesTest, InputIsIgnoredWhileSpawningAndAfterTheEnd) {
  StartLevel(2);
  ASSERT_TRUE(gm->IsSpawning());
  world.AdvanceSeconds(1.2);  // objects are flying in
  ASSERT_TRUE(gm->IsSpawning());
  // Called directly on the manager, so a refusal cannot be confused with a tap that simply missed
  // every object.
  gm->PointerDown();
  EXPECT_FALSE(gm->MouseState());
  WaitSpawned();
  // Only the flag is set here, which is also what the end of a level leaves switched on.
  gm->SetDisableTouch(true);
  gm->PointerDown();
  EXPECT_FALSE(gm->MouseState());
}

TEST_F(MatchRulesTest, PairCountIsTheSumOfHalfTheObjectsOfEachModel) {
  StartLevel(2);
  WaitSpawned(0.1);
  std::map<int, int> perModel;
  for (DragableObject* d : Live()) ++perModel[d->Index()];
  int expected = 0;
  // Integer division leaves an odd object out: five objects of one model make two pairs.
  for (auto& [m, n] : perModel) expected += n / 2;
  EXPECT_EQ(logic->PairCount(), expected);
  // ObjectCount is in pairs, not objects, so the two counts agree before any match.
  EXPECT_EQ(logic->PairCount(), gm->ObjectCount());
}

TEST_F(MatchRulesTest, HintMatchesTheNewestObjectWithItsEarliestTwin) {
  StartLevel(2);
  WaitSpawned();
  DragableObject* newest = Live().back();
  DragableObject* twin = nullptr;
  // The list runs from oldest to newest, so the first hit is the earliest twin, which matters when
  // a model has more than two objects.
  for (DragableObject* d : Live())
    if (d != newest && d->Index() == newest->Index()) {
      twin = d;
      break;
    }
  ASSERT_NE(twin, nullptr);
  int before = logic->totalMatches;
  gm->OnHint();
  EXPECT_TRUE(gm->DisableTouch());
  // Just past the hint's 0.5 s delay and well before the re-check, so the match has begun and
  // input is already back on.
  world.AdvanceSeconds(0.55);
  EXPECT_EQ(logic->totalMatches, before + 1);
  EXPECT_TRUE(newest->WillDestroy());
  EXPECT_TRUE(twin->WillDestroy());
  EXPECT_FALSE(gm->DisableTouch());
}

}  // namespace
