/*
 * Checks how a level is filled: which model each pair gets, how often models repeat, where objects
 * land, when spawning ends and what the pool holds beforehand. The order test calls TemplateFor on
 * made-up templates; the others work on the built scene, by starting a level, running the spawn
 * coroutine directly or placing objects one by one. The repeat settings and the last landing point
 * are static, so the settings must be in place before StartLevel and the landing point is read
 * right after each placement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ObjectLoader.h"
#include "foundation/GPoolManager.h"
#include "core/WallManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "engine/scene/GameObject.h"
#include "tests/core/GameFixture.h"

using engine::GameObject;

namespace {

class SpawnTest : public GameTest {
 protected:
  // The index is part of each template's name, so a chosen template can be recognised by name
  // alone.
  std::vector<GameObject*> Templates(const std::string& prefix, int n) {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(world.scene().CreateTemplate(prefix + std::to_string(i)));
    return out;
  }
  // Names of the templates chosen for the first `pairs` model numbers.
  static std::vector<std::string> Chosen(int pairs, const std::vector<GameObject*>& mainList,
                                         const std::vector<GameObject*>& newList, int start) {
    std::vector<std::string> out;
    // The model number wraps at the size of the main list even when a new pack is given: with 50
    // models, pair 50 is model 0 again.
    int p = static_cast<int>(mainList.size());
    for (int i = 0; i < pairs; ++i)
      out.push_back(GameLogicController::TemplateFor(i % p, mainList, newList, start)->name());
    return out;
  }
  static std::vector<std::string> Names(const std::string& prefix, std::vector<int> ids) {
    std::vector<std::string> out;
    for (int i : ids) out.push_back(prefix + std::to_string(i));
    return out;
  }
  // Both ends are included, so Range(0, 29) gives 30 numbers.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }
};

TEST_F(SpawnTest, ModelsComeInRotatingCatalogueOrderNewestPackFirst) {
  auto mainList = Templates("m", 50);
  auto newPack = Templates("n", 12);
  auto join = [](std::vector<std::string> a, std::vector<std::string> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // With the new pack, its 12 models take numbers 0 to 11 and number 12 begins the main list at
  // the start index, so m5 to m22 supply the other 18 of the 30 pairs. Without it, a start of 45
  // gives m45 to m49 and then wraps to m0.
  struct Case {
    const char* what;
    int pairs, start;
    bool withNewPack;
    std::vector<std::string> expected;
  } cases[] = {
      {"30 pairs from 0", 30, 0, false, Names("m", Range(0, 29))},
      {"30 pairs from 45", 30, 45, false, join(Names("m", Range(45, 49)), Names("m", Range(0, 24)))},
      {"new pack first", 30, 5, true, join(Names("n", Range(0, 11)), Names("m", Range(5, 22)))},
      {"more pairs than models cycle", 53, 0, false, join(Names("m", Range(0, 49)), Names("m", Range(0, 2)))},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Chosen(c.pairs, mainList, c.withNewPack ? newPack : std::vector<GameObject*>{}, c.start), c.expected)
        << c.what;
}

TEST_F(SpawnTest, WithoutRepeatsEveryModelOfTheLevelComesExactlyTwice) {
  FirebaseRemoteConfigMgr::enableRepeatObject = false;
  StartLevel(2);  // 20 pairs
  WaitSpawned(0.1);
  std::map<int, int> perModel;
  for (DragableObject* d : Live()) ++perModel[d->Index()];
  EXPECT_EQ(perModel.size(), 20u);
  for (auto& [m, n] : perModel) EXPECT_EQ(n, 2) << m;
}

TEST_F(SpawnTest, RepeatsKeepAModelForAtMostBudgetPlusOnePairs) {
  FirebaseRemoteConfigMgr::enableRepeatObject = true;
  FirebaseRemoteConfigMgr::loopObjectInLevel = 2;
  StartLevel(12);  // 64 pairs, repeat chance about 30 %
  WaitSpawned(0.1);
  // Put back before the first assertion that could leave the test early, so that the static
  // settings do not leak into later tests.
  FirebaseRemoteConfigMgr::enableRepeatObject = false;
  FirebaseRemoteConfigMgr::loopObjectInLevel = 1;
  auto& live = Live();
  ASSERT_EQ(live.size(), 128u);
  int run = 1, longest = 1;
  // Each step compares a pair with the one before it, so the walk starts at the second pair.
  for (size_t k = 2; k < live.size(); k += 2) {
    EXPECT_EQ(live[k]->Index(), live[k + 1]->Index());  // objects come in pairs
    int step = live[k]->Index() - live[k - 2]->Index();
    EXPECT_TRUE(step == 0 || step == 1) << "models advance one at a time";
    // Pairs of models 0, 1, 1, 2 give steps 1, 0, 1 and runs 1, 2, 1, so the longest run is 2.
    run = step == 0 ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  // The budget of 2 allows two extra pairs after a model's first, three in a row at most.
  EXPECT_LE(longest, 3);
  EXPECT_GT(longest, 1);  // with this seed some model repeats
}

TEST_F(SpawnTest, LandingPointsOfConsecutiveObjectsAreTwoUnitsApart) {
  StartLevel(2);
  WaitSpawned(0.1);
  // Place more objects one at a time, as the spawner does, and read each landing point.
  auto mainList = ObjectLoader::I()->GetPrefabs();
  // The level's own last landing point serves as the first neighbour, so the spacing is checked
  // from the first added object on.
  engine::Vec3 prev = GameManager::lastRandomPos;
  WallManager* walls = WallManager::I();
  for (int k = 0; k < 40; ++k) {
    DragableObject* d = logic->SpawnModel(k, mainList, {}, 0);
    ASSERT_NE(d, nullptr);
    d->InitStep2({0, 0, -20}, logic->PileHead.get(), false, k, false);
    engine::Vec3 cur = GameManager::lastRandomPos;
    // The distance is measured on the ground plane; the height is checked on its own below.
    EXPECT_GE(std::hypot(cur.x - prev.x, cur.z - prev.z), 2.0f) << k;
    EXPECT_NEAR(cur.y, k * 0.0156f, 1e-5);  // later objects land a little higher
    // The side margins widen with the object's number, from 3.25 for the first to about 3.30 for
    // number 39, while the margins in z stay fixed. The 1e-4 absorbs float rounding.
    EXPECT_GE(cur.x, walls->LeftLimit() + 3.25f + 0.0013f * k - 1e-4f);
    EXPECT_LE(cur.x, walls->RightLimit() - 3.25f - 0.0013f * k + 1e-4f);
    EXPECT_GE(cur.z, walls->BotLimit() + 3.2f - 1e-4f);
    EXPECT_LE(cur.z, walls->TopLimit() - 3.7f + 1e-4f);
    prev = cur;
  }
}

TEST_F(SpawnTest, TheEndOfSpawnComesPointEightSecondsAfterTheLastLaunch) {
  StartLevel(2);
  int lastLaunch = 0, released = 0;
  for (int i = 0; i < 60 * 10 && !released; ++i) {
    world.StepFrames(1);
    // Keeps the first frame in which the last object of the list is active, which is taken as its
    // launch.
    if (!lastLaunch && !Live().empty() && Live().back()->gameObject().activeSelf()) lastLaunch = world.frame();
    if (lastLaunch && !gm->IsSpawning()) released = world.frame();
  }
  ASSERT_NE(lastLaunch, 0);
  ASSERT_NE(released, 0);
  // 0.8 s at 60 frames a second is 48 frames, with one frame of slack.
  EXPECT_NEAR(released - lastLaunch, 48, 1);
  EXPECT_EQ(logic->PairCount(), 20);
}

TEST_F(SpawnTest, ZeroPairsStillRunTheEndOfSpawn) {
  GameData::SetCurrentLevel(2);
  // Cleared first, so the check after the start shows that the coroutine itself raises the flag,
  // before any frame has run.
  gm->SetIsSpawning(false);
  gm->StartCoroutine(logic->SpawnDraggableObject(0, 0));
  EXPECT_TRUE(gm->IsSpawning());
  world.AdvanceSeconds(1.2);
  EXPECT_TRUE(gm->IsSpawning());
  world.AdvanceSeconds(0.2);
  EXPECT_FALSE(gm->IsSpawning());
  EXPECT_TRUE(Live().empty());
}

TEST_F(SpawnTest, AnObjectThatFellOutIsPutBackAfterTheNextMatch) {
  StartLevel(2);
  WaitSpawned();
  DragableObject* lost = Live().front();
  // Pushed over the right wall: it lands outside the field.
  lost->transform().SetPosition({WallManager::I()->RightLimit() + 5, 1, 0});
  ASSERT_TRUE(lost->IsOut());
  world.AdvanceSeconds(0.2);
  EXPECT_TRUE(lost->IsOut());  // nothing puts it back before a match
  // The hint starts its match after 0.5 s and the field is re-checked 0.4 s later, so the 1 s wait
  // below covers both.
  gm->OnHint();
  world.AdvanceSeconds(1.0);
  // The hint may choose this very object as the twin; it is then on its way out and has no place
  // to return to.
  if (!lost->WillDestroy()) {
    EXPECT_FALSE(lost->IsOut());
    EXPECT_LT(lost->transform().position().x, WallManager::I()->RightLimit());
  }
}

TEST_F(SpawnTest, PreWarmingLeavesTwoReadyCopiesOfEveryModel) {
  auto* loader = ObjectLoader::I();
  // Without a minimum, an empty catalogue would pass the final check as 0 equals 0.
  ASSERT_GE(loader->GetPrefabs().size(), 60u);
  auto* pool = GPoolManager::I();
  size_t ready = 0;
  // No level has started yet, so no copy is in use; 60 models would give 120 ready copies.
  for (auto& p : pool->pools()) ready += p->pooledCount();
  EXPECT_EQ(ready, 2 * loader->GetPrefabs().size());
}

}  // namespace
