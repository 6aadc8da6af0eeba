#include <gtest/gtest.h>

#include "data/FirebaseRemoteConfigMgr.h"
#include "data/NewPackController.h"
#include "tests/core/saveload/SaveLoadSession.h"

#include <cmath>
#include <memory>
#include <string>

using engine::PrefStore;
using engine::Vec3;
using saveload_test::FieldSnapshot;
using saveload_test::GameSession;
using saveload_test::SameBits;
using Json = nlohmann::ordered_json;

namespace {

// A level is played for a while, the app goes to the background, and a new scene
// over the same store resumes it from the home screen's Play.
TEST(SaveLoadRoundTrip, AFreshSceneRestoresThePileExactly) {
  struct Case {
    const char* name;
    int level;
    int packsUnlocked;  // the newest one is in its new-pack period
    int startIndex;
  } cases[] = {
      {"base catalogue", 4, 0, 0},
      {"new pack first, rotated main catalogue", 6, 2, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = PrefStore::Open(":memory:");
    store->SetInt(NewPackController::totalPackUnlockKey, c.packsUnlocked);
    store->SetInt(NewPackController::nearestLevelUnlockPackKey, c.level);
    store->SetInt(GameData::KEY_START_INDEX, c.startIndex);
    FieldSnapshot before;
    std::string text;
    {
      GameSession a(*store, 3);
      a.StartLevel(c.level);
      ASSERT_TRUE(a.WaitSpawned(1.5));
      a.gm->OnHint();  // one pair fewer, and a clock that has run a little
      a.world.AdvanceSeconds(2.37);
      a.game->StarCount += 7;
      before = Snapshot(a);
      ASSERT_GT(before.objects.size(), 20u);
      a.gm->OnApplicationPause(true);
      text = GameData::GetGameData();
      ASSERT_FALSE(text.empty());
    }
    // Every number of the text reads back as the float that was written.
    auto record = SaveLoadManager::ReadRecord(SaveLoadManager::ParseText(text), 10000, nullptr);
    ASSERT_TRUE(record.has_value());
    ASSERT_EQ(record->dragableObjs.size(), before.objects.size());
    for (size_t k = 0; k < before.objects.size(); ++k) {
      EXPECT_TRUE(SameBits(record->dragableObjs[k].position, before.objects[k].position)) << k;
      EXPECT_TRUE(SameBits(record->dragableObjs[k].rotation, before.objects[k].euler)) << k;
      ASSERT_TRUE(record->dragableObjs[k].exactRotation.has_value());
      EXPECT_TRUE(SameBits(*record->dragableObjs[k].exactRotation, before.objects[k].rotation)) << k;
    }

    GameSession b(*store, 99);
    b.gm->OnPlayClicked();
    FieldSnapshot after = Snapshot(b);
    ASSERT_EQ(after.objects.size(), before.objects.size());
    for (size_t k = 0; k < before.objects.size(); ++k) {
      SCOPED_TRACE(k);
      const auto &o = before.objects[k], &r = after.objects[k];
      EXPECT_EQ(r.index, o.index);
      EXPECT_EQ(r.name, o.name);
      EXPECT_TRUE(SameBits(r.position, o.position));
      EXPECT_TRUE(SameBits(r.rotation, o.rotation));  // exact, through the stored quaternion
    }
    EXPECT_EQ(saveload_test::Bits(after.remainTime), saveload_test::Bits(before.remainTime));
    EXPECT_EQ(saveload_test::Bits(after.maxTime), saveload_test::Bits(before.maxTime));
    EXPECT_EQ(after.stars, before.stars);
    EXPECT_EQ(after.pairs, before.pairs);
    EXPECT_EQ(after.objectCount, before.objectCount);
    EXPECT_EQ(after.level, c.level);
    EXPECT_FALSE(b.gm->IsSpawning());
    EXPECT_FALSE(b.gm->DisableTouch());
    EXPECT_TRUE(b.gm->IsStarted());

    // The clock waits its one-second grace, and the pile settles where it was.
    b.world.AdvanceSeconds(0.9);
    EXPECT_EQ(b.clock->RemainTime(), before.remainTime);
    b.world.AdvanceSeconds(1.1);
    EXPECT_LT(b.clock->RemainTime(), before.remainTime);
    float worst = 0;
    for (size_t k = 0; k < before.objects.size(); ++k) {
      EXPECT_FALSE(b.Live()[k]->IsOut()) << k;
      worst = std::max(worst, (b.Live()[k]->transform().position() - before.objects[k].position).Length());
    }
    EXPECT_LT(worst, 1.0f) << "the restored pile jumped apart";
  }
}

// When leaving the app may save, and what it logs.
TEST(SaveLoadSaving, LeavingTheAppSavesOnlyALevelThatCanBeResumed) {
  struct Case {
    const char* situation;
    void (*setUp)(GameSession&);
    bool saves;
  } cases[] = {
      {"playing", [](GameSession& s) { s.StartLevel(2, 6), s.WaitSpawned(); }, true},
      {"no level started in this run", [](GameSession& s) { GameData::SetCurrentLevel(2); }, false},
      {"objects still flying in", [](GameSession& s) { s.StartLevel(2, 6), s.world.AdvanceSeconds(0.6); },
       false},
      {"tutorial level", [](GameSession& s) { s.StartLevel(0), s.WaitSpawned(); }, false},
      {"level complete",
       [](GameSession& s) {
         s.StartLevel(2, 6), s.WaitSpawned();
         s.logic->SetIsComplete(true);
       },
       false},
      {"timed up",
       [](GameSession& s) {
         s.StartLevel(2, 6), s.WaitSpawned();
         s.clock->ForceTimeUp();
         s.world.AdvanceSeconds(1.2);
         ASSERT_TRUE(s.clock->IsTimeUp());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    auto store = PrefStore::Open(":memory:");
    GameSession s(*store);
    c.setUp(s);
    ASSERT_FALSE(GameData::HasSaveGame());
    s.world.logs().Clear();
    s.gm->OnApplicationPause(true);
    EXPECT_EQ(GameData::HasSaveGame(), c.saves);
    EXPECT_EQ(s.world.logs().Contains("Update Game Data"), c.saves);
    for (const char* input :
         {"_gameManager.IsStarted: ", "_gameManager.IsComplete: ", "_gameManager.IsSpawning: ",
          "_gameManager.CurrentLevel: ", "_gameManager.ClockController.IsTimeUp: "})
      EXPECT_EQ(s.gm->IsStarted() ? 1 : 0, s.world.logs().ContainsSubstring(input) ? 1 : 0) << input;
  }
}

// The stored record's layout: the members in order, numbers that read back, and
// the field list left out when the field is empty.
TEST(SaveLoadSaving, TheRecordHoldsTheMembersInOrderAndOmitsAnEmptyField) {
  auto store = PrefStore::Open(":memory:");
  GameSession s(*store);
  s.StartLevel(3, 5);
  ASSERT_TRUE(s.WaitSpawned());
  s.save->UpdateGameData();  // the ad break saves without the checks
  Json j = Json::parse(GameData::GetGameData());
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"remainTime", "maxTime", "starCount", "objectCount", "dragableObjs"}));
  EXPECT_EQ(j["objectCount"], 5);
  ASSERT_EQ(j["dragableObjs"].size(), 10u);
  std::vector<std::string> entryKeys;
  for (auto& [k, v] : j["dragableObjs"][0].items()) entryKeys.push_back(k);
  // The exact rotation follows the angles' members; readers that know only those ignore it.
  EXPECT_EQ(entryKeys, (std::vector<std::string>{"posx", "posy", "posz", "rotx", "roty", "rotz", "index", "quatx",
                                                 "quaty", "quatz", "quatw"}));

  s.logic->DeSpawnDraggableObjects();
  s.save->UpdateGameData();
  j = Json::parse(GameData::GetGameData());
  EXPECT_FALSE(j.contains("dragableObjs"));
  EXPECT_FALSE(j.contains("collectedObjects"));

  s.save->ClearSaveGame();
  EXPECT_FALSE(GameData::HasSaveGame());
}

// Records that are sound but unusual, resumed from the home screen.
TEST(SaveLoadRestore, UnusualButSoundRecords) {
  const std::string pile =
      R"("dragableObjs":[{"posx":-1.5,"posy":0.6,"posz":0.5,"rotx":0,"roty":90,"rotz":0,"index":4},)"
      R"({"posx":1.5,"posy":0.6,"posz":-0.5,"rotx":0,"roty":10,"rotz":0,"index":4}])";
  struct Case {
    const char* name;
    int level;
    bool collection;
    std::string record;
    size_t objects;
    bool clears;  // the level ends as a clear at once
  } cases[] = {
      {"tutorial level ignores the record", 0, false, "{" + pile + "}", 8, false},
      {"missing members read as 0", 3, false, "{" + pile + "}", 2, false},
      {"collected row with collection mode off", 3, false,
       R"({"remainTime":40,"maxTime":90,"objectCount":3,)" + pile + R"(,"collectedObjects":[{"index":7}]})",
       2, false},
      {"collected row with collection mode on", 3, true,
       R"({"remainTime":40,"maxTime":90,"objectCount":3,)" + pile + R"(,"collectedObjects":[{"index":7}]})",
       2, false},
      // Saved between the last match and its re-check: every pair was matched.
      {"no object left", 3, false, R"({"remainTime":40,"maxTime":90,"starCount":12,"objectCount":3})", 0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = PrefStore::Open(":memory:");
    GameSession s(*store);
    FirebaseRemoteConfigMgr::enableCollection = c.collection;
    GameData::SetCurrentLevel(c.level);
    GameData::SaveGame(c.record);
    s.gm->OnPlayClicked();
    FirebaseRemoteConfigMgr::enableCollection = false;
    EXPECT_FALSE(s.world.logs().ContainsSubstring("Unable to restore gameData"));
    EXPECT_FALSE(s.gm->IsSpawning());
    EXPECT_EQ(s.Live().size(), c.objects);
    EXPECT_EQ(s.logic->IsComplete(), c.clears);
    EXPECT_EQ(GameData::GetCurrentLevel(), c.clears ? c.level + 1 : c.level);
    EXPECT_EQ(GameData::HasSaveGame(), !c.clears);
    if (c.level > 0 && !c.clears) {
      EXPECT_EQ(s.logic->PairCount(), 1);
      EXPECT_TRUE(s.world.logs().Contains("First Index: 4"));
      EXPECT_TRUE(s.world.logs().Contains("Last Index: 4"));
    }
  }
}

}  // namespace
