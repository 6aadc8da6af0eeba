#include <gtest/gtest.h>

#include "tests/core/saveload/SaveLoadSession.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::PrefStore;
using saveload_test::GameSession;

namespace {

// The times (seconds after `from`) at which the stored record changed while `seconds` ran.
std::vector<double> WritesDuring(GameSession& s, double seconds, const std::function<void(double)>& act = {}) {
  std::vector<double> writes;
  std::string last = GameData::GetGameData();
  const double from = s.world.time();
  while (s.world.time() - from < seconds) {
    if (act) act(s.world.time() - from);
    s.world.StepFrames(1);
    std::string now = GameData::GetGameData();
    if (now != last) writes.push_back(s.world.time() - from);
    last = now;
  }
  return writes;
}

size_t SavedObjects() {
  auto record = SaveLoadManager::ReadRecord(SaveLoadManager::ParseText(GameData::GetGameData()), 10000, nullptr);
  return record ? record->dragableObjs.size() : 0;
}

TEST(SaveAfterMatch, AMatchIsSavedShortlyAfterAndMatchesInARowAtMostEveryTwoSeconds) {
  auto store = PrefStore::Open(":memory:");
  GameSession s(*store, 5);
  s.StartLevel(4, 12);
  ASSERT_TRUE(s.WaitSpawned());
  ASSERT_FALSE(GameData::HasSaveGame()) << "nothing is saved while the level just plays";

  // One match: written once, a short while later, without the matched pair.
  int matches = s.logic->totalMatches;
  s.gm->OnHint();  // the hint flies the pair together first
  for (int i = 0; i < 120 && s.logic->totalMatches == matches; ++i) s.world.StepFrames(1);
  ASSERT_EQ(s.logic->totalMatches, matches + 1);
  std::vector<double> writes = WritesDuring(s, 3);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_NEAR(writes[0], SaveLoadManager::SAVE_DELAY_AFTER_MATCH, 0.03);
  EXPECT_EQ(SavedObjects(), s.Live().size());
  EXPECT_EQ(SavedObjects(), 22u);

  // Four matches half a second apart: the writes keep two seconds between them, and the
  // last one holds the field after the last match.
  writes = WritesDuring(s, 6, [&](double t) {
    if (s.logic->DragableObjects().size() > 14 && std::fmod(t, 0.5) < 1.0 / 60) s.gm->OnHint();
  });
  ASSERT_GE(writes.size(), 2u);
  for (size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], SaveLoadManager::MIN_SAVE_INTERVAL - 0.02);
  EXPECT_EQ(SavedObjects(), s.Live().size());
  EXPECT_EQ(SavedObjects(), 14u);
}

TEST(SaveAfterMatch, TheLastMatchLeavesNoRecordAndAKilledLevelResumesFromTheMatchSave) {
  auto store = PrefStore::Open(":memory:");
  {
    GameSession s(*store, 6);
    s.StartLevel(4, 2);
    ASSERT_TRUE(s.WaitSpawned());
    s.gm->OnHint();
    s.world.AdvanceSeconds(2.5);
    ASSERT_TRUE(GameData::HasSaveGame());
    s.gm->OnHint();  // the level's last pair
    s.world.AdvanceSeconds(3);
    EXPECT_TRUE(s.logic->IsComplete());
    EXPECT_FALSE(GameData::HasSaveGame()) << "a cleared level is not offered again";
  }
  size_t left = 0;
  {
    GameSession s(*store, 7);
    s.StartLevel(5, 6);
    ASSERT_TRUE(s.WaitSpawned());
    s.gm->OnHint();
    s.world.AdvanceSeconds(1);
    left = s.Live().size();
    // The process dies here: no pause, no quit, nothing else written.
  }
  GameSession resumed(*store, 8);
  resumed.gm->OnPlayClicked();
  EXPECT_EQ(resumed.gm->CurrentLevel(), 5);
  EXPECT_EQ(resumed.Live().size(), left);
  EXPECT_EQ(left, 10u);
}

}  // namespace
