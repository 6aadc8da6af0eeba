#include <gtest/gtest.h>

#include "core/CardListManager.h"
#include "core/LevelHelper.h"
#include "core/SaveLoadManager.h"
#include "core/WallManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "engine/audio/AudioEngine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/GPoolManager.h"
#include "tests/core/GameFixture.h"

#include <cmath>
#include <cstdio>

namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The collected-object stack of collection mode, on the gameplay alone.
class CollectedRowTest : public GameplayTest {
 protected:
  CollectedRowTest() { FirebaseRemoteConfigMgr::enableCollection = true; }
  ~CollectedRowTest() override { FirebaseRemoteConfigMgr::enableCollection = false; }

  CardListManager* cards() { return CardListManager::I(); }
  const std::vector<CardListManager::Card>& Row() { return cards()->Cards(); }
  engine::GameObject* Copy(size_t c) { return Row()[c].object.get(); }

  void StartSmallLevel(int index, int pairs) {
    GameData::SetCurrentLevel(index);
    GameLogicController::ObjectCountToSubtract = LevelHelper::GetObjectCountByLevel(index) - pairs;
    gm->StartNewLevel(false);
    GameLogicController::ObjectCountToSubtract = 0;
    WaitSpawned(0.5);
  }
  // One match by hint; returns the frame the pair starts flying together.
  int MatchOne() {
    GameData::IncreaseHint(1);
    gm->OnHint();
    world.StepFrames(30);  // the hint's 0.5 s
    return world.frame();
  }
  // Where the c-th collected object rests, from the row's own rule.
  Vec3 Slot(int c) {
    const Vec3& o = CardListManager::originalPosition;
    float r = cards()->RatioScale();
    float p = static_cast<float>(std::max(gm->ObjectCount(), 20));
    return {o.x - (30 / p) * 0.17f * static_cast<float>(c) * r, o.y + static_cast<float>(c) * 0.001f,
            o.z - r * static_cast<float>(c) * 0.0006f};
  }
};

TEST_F(CollectedRowTest, EachMatchAddsOneTiltedCopyToTheRowInItsPlace) {
  StartSmallLevel(2, 6);
  std::printf("  k       x        y        z      rot x   rot y   rot z   scale x  scale y\n");
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    MatchOne();
    world.AdvanceSeconds(1.2);  // the flight, the pulse, the slide and the landing pulse
    ASSERT_EQ(Row().size(), static_cast<size_t>(k));
    EXPECT_EQ(gm->numPlayingEffect, 0);
    // Both objects of each pair went back to the pool: only a copy stands in the row.
    EXPECT_EQ(world.scene().FindObjectsOfType<DragableObject>().size(), Live().size());
    EXPECT_EQ(Live().size(), static_cast<size_t>(12 - 2 * k));
    for (int c = 0; c < k; ++c) {
      engine::Transform& t = Copy(static_cast<size_t>(c))->transform();
      ExpectNear(t.position(), Slot(c), 1e-4f, "position");
      Vec3 e = t.eulerAngles();
      Vec3 want = CardListManager::cardRotation;
      auto wrap = [](float a) { return std::fmod(a + 540.0f, 360.0f) - 180.0f; };
      ExpectNear({wrap(e.x), wrap(e.y), wrap(e.z)}, {wrap(want.x), wrap(want.y), wrap(want.z)}, 0.05f, "rotation");
      float a = 0.75f - static_cast<float>(c) * 0.00005f;
      ExpectNear(t.localScale(), Vec3{a, 0.44f * a, a} * CardListManager::CARD_SCALE_UNIT, 1e-3f, "scale");
      if (c == k - 1)
        std::printf("  %d  %7.4f  %7.4f  %7.4f  %6.1f  %6.1f  %6.1f  %7.3f  %7.3f\n", k, t.position().x,
                    t.position().y, t.position().z, wrap(e.x), wrap(e.y), wrap(e.z), t.localScale().x,
                    t.localScale().y);
    }
    // A collected copy is only a picture: no body, no collider, no shadow, never picked.
    engine::GameObject* last = Copy(Row().size() - 1);
    EXPECT_EQ(last->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(last->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(last->GetComponent<DragableObject>(), nullptr);
    EXPECT_FALSE(last->GetComponent<engine::MeshRenderer>()->castShadows);
    Vec3 p = engine::Camera::main()->WorldToScreenPoint(last->transform().position());
    EXPECT_EQ(logic->PickAtScreen(engine::Vec2{p.x, p.y}), nullptr);
  }
  for (const CardListManager::Card& card : Row()) EXPECT_GE(card.index, 0);
}

TEST_F(CollectedRowTest, TheRowIsPlacedForTheScreenAndSpacedByThePairCount) {
  // With 30 pairs and r = 1, the tenth object lands 1.53 units left of the anchor; with 20
  // or fewer pairs the spacing is that of 20 pairs.
  struct Case {
    int pairs, c;
    float left;
  } cases[] = {{30, 9, 1.53f}, {10, 1, 0.255f}, {20, 4, 1.02f}, {60, 6, 0.51f}};
  ASSERT_FLOAT_EQ(cards()->RatioScale(), 1);  // the phone: 9:16
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    gm->SetObjectCount(c.pairs);
    Vec3 at = cards()->SlotPosition(c.c, c.pairs);
    EXPECT_NEAR(CardListManager::originalPosition.x - at.x, c.left, 1e-4f);
    EXPECT_NEAR(at.y, 5 + c.c * 0.001f, 1e-5f);
  }
  // The anchor: x from the screen's shape, z half way up the visible field.
  EXPECT_NEAR(CardListManager::originalPosition.x, 2.8f, 1e-4f);
  EXPECT_NEAR(CardListManager::originalPosition.z, WallManager::I()->ScreenBounds().z * 0.5f + 0.2f, 1e-4f);
}

TEST_F(CollectedRowTest, TheClearWaitsForTheLastFlightToLand) {
  StartSmallLevel(2, 2);
  MatchOne();
  world.AdvanceSeconds(1.5);
  events->calls.clear();
  int start = MatchOne();
  ASSERT_EQ(gm->numPlayingEffect, 1);
  int landed = -1;
  for (int i = 0; i < 180 && landed < 0; ++i) {
    world.StepFrames(1);
    if (gm->numPlayingEffect == 0) landed = world.frame();
  }
  ASSERT_GT(landed, 0);
  // In flight: the match's 0.4 s, the climb, the wait and the slide into place.
  EXPECT_NEAR((landed - start) / 60.0, 0.4 + 0.15 + 0.35 + 0.15, 2.5 / 60);
  EXPECT_TRUE(logic->IsComplete());
  EXPECT_LT(events->FrameOf("EnableShield"), landed) << "the level was cleared before it landed";
  world.AdvanceSeconds(3);
  int firstStar = events->FrameOf("OnClearStar");
  ASSERT_GT(firstStar, 0);
  // The countdown starts half a second after the landing, not before.
  EXPECT_GE(firstStar, landed + 29);
}

TEST_F(CollectedRowTest, ARestoreRebuildsTheRowFromTheSavedRecord) {
  for (bool collection : {true, false}) {
    SCOPED_TRACE(collection ? "collection on" : "collection off");
    FirebaseRemoteConfigMgr::enableCollection = true;
    StartSmallLevel(2, 6);
    for (int k = 0; k < 3; ++k) MatchOne();
    world.AdvanceSeconds(1.5);
    ASSERT_EQ(Row().size(), 3u);
    std::vector<int> models;
    std::vector<Vec3> places;
    std::vector<const engine::Mesh*> looks;
    for (const CardListManager::Card& card : Row()) {
      models.push_back(card.index);
      places.push_back(card.object->transform().position());
      looks.push_back(card.object->GetComponent<engine::MeshFilter>()->mesh.get());
    }
    SaveLoadManager::I()->UpdateGameData();
    ASSERT_EQ(SaveLoadManager::I()->currentGameData["collectedObjects"].size(), 3u);

    FirebaseRemoteConfigMgr::enableCollection = collection;
    SaveLoadManager::I()->InitGameData();
    SaveLoadManager::I()->RestoreGame();
    if (!collection) {
      EXPECT_TRUE(Row().empty()) << "the record's row is ignored";
      continue;
    }
    ASSERT_EQ(Row().size(), 3u);
    for (size_t c = 0; c < Row().size(); ++c) {
      engine::GameObject* copy = Copy(c);
      EXPECT_EQ(Row()[c].index, models[c]);
      EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->mesh.get(), looks[c]) << "the same model";
      ExpectNear(copy->transform().position(), places[c], 1e-4f, "position");
      float a = 0.75f - static_cast<float>(c) * 0.00005f;
      EXPECT_NEAR(copy->transform().localScale().x, a * CardListManager::CARD_SCALE_UNIT, 1e-3f);
      EXPECT_TRUE(copy->activeInHierarchy());
    }
    EXPECT_EQ(gm->numPlayingEffect, 0) << "a restored copy never flies";
    // The old row slid away and went back to its pool; the new one stays.
    world.AdvanceSeconds(0.5);
    for (size_t c = 0; c < Row().size(); ++c) EXPECT_TRUE(Copy(c)->activeInHierarchy());
  }
}

TEST_F(CollectedRowTest, TheRowEmptiesAtOnceAtHomeAndSlidesAwayAtTheNextLevel) {
  auto* audio = world.scene().FindSystem<engine::AudioEngine>();
  StartSmallLevel(2, 6);
  for (int k = 0; k < 3; ++k) MatchOne();
  world.AdvanceSeconds(1.5);
  ASSERT_EQ(Row().size(), 3u);
  auto copies = [&] {
    std::vector<engine::GameObject*> out;
    for (size_t c = 0; c < Row().size(); ++c) out.push_back(Copy(c));
    return out;
  };
  std::vector<engine::GameObject*> kept = copies();
  audio->ClearRecords();
  gm->OnGameToHome();
  EXPECT_TRUE(Row().empty());
  for (engine::GameObject* copy : kept) EXPECT_FALSE(copy->activeSelf()) << "back in the pool at once";
  world.StepFrames(2);
  EXPECT_TRUE(audio->RecordsOf("Short_Whoosh_9").empty());

  StartSmallLevel(2, 6);
  for (int k = 0; k < 3; ++k) MatchOne();
  world.AdvanceSeconds(1.5);
  kept = copies();
  std::vector<float> xs;
  for (engine::GameObject* copy : kept) xs.push_back(copy->transform().position().x);
  audio->ClearRecords();
  GameData::SetCurrentLevel(3);
  gm->StartNewLevel(false);
  EXPECT_TRUE(Row().empty());
  world.StepFrames(2);
  auto whoosh = audio->RecordsOf("Short_Whoosh_9");
  ASSERT_EQ(whoosh.size(), 1u);
  EXPECT_FLOAT_EQ(whoosh[0].pitch, 0.7f);
  EXPECT_FLOAT_EQ(whoosh[0].volume, 0.5f);
  // Staggered by 0.01 s each, every copy slides 4 units right over 0.2 s, then goes back:
  // after 13 frames the first is back in the pool and the third (0.22 s) still out.
  world.StepFrames(11);
  EXPECT_FALSE(kept[0]->activeSelf());
  EXPECT_TRUE(kept[2]->activeSelf());
  EXPECT_GT(kept[2]->transform().position().x, xs[2] + 1) << "on its way right";
  world.AdvanceSeconds(0.1);
  for (engine::GameObject* copy : kept) EXPECT_FALSE(copy->activeSelf());
}

// A flight cut short never lands; it must stop counting, or the next clear would wait
// for it forever. The debug cheat layout counts no flight it does not play.
TEST_F(CollectedRowTest, FlightsThatNeverLandStopCountingSoTheNextClearComes) {
  {
    SCOPED_TRACE("home during a flight");
    StartSmallLevel(2, 6);
    MatchOne();
    world.AdvanceSeconds(0.6);  // in the row, still flying
    ASSERT_EQ(cards()->flightsPlaying(), 1);
    ASSERT_EQ(gm->numPlayingEffect, 1);
    gm->OnGameToHome();
    EXPECT_EQ(gm->numPlayingEffect, 0);
    world.AdvanceSeconds(1);
    EXPECT_EQ(gm->numPlayingEffect, 0);
  }
  {
    SCOPED_TRACE("the cheat layout");
    LevelHelper::isCheating = true;
    StartSmallLevel(2, 2);
    MatchOne();
    world.AdvanceSeconds(1);
    EXPECT_EQ(gm->numPlayingEffect, 0);
    EXPECT_TRUE(Row().empty());
    events->calls.clear();
    MatchOne();
    world.AdvanceSeconds(4);
    LevelHelper::isCheating = false;
    EXPECT_GT(events->Count("OnClearStar"), 0) << "the clear's countdown ran";
  }
}

// Without collection mode a matched pair just goes back to the pool.
TEST_F(CollectedRowTest, WithoutCollectionModeNothingIsKept) {
  FirebaseRemoteConfigMgr::enableCollection = false;
  StartSmallLevel(2, 3);
  MatchOne();
  EXPECT_EQ(gm->numPlayingEffect, 0);
  world.AdvanceSeconds(1);
  EXPECT_TRUE(Row().empty());
  // And the tutorial level never collects, with the mode on.
  FirebaseRemoteConfigMgr::enableCollection = true;
  GameData::SetCurrentLevel(0);
  gm->StartNewLevel(false);
  world.AdvanceSeconds(1.5);
  DragableObject* a = Live()[0];
  DragableObject* b = Live()[1];
  TapAt(*ScreenOf(a));
  TapAt(*ScreenOf(b));
  world.AdvanceSeconds(1.5);
  EXPECT_TRUE(Row().empty());
  EXPECT_EQ(gm->numPlayingEffect, 0);
}

}  // namespace
