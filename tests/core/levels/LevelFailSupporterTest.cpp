/*
 * Checks the table that lowers a level's pair count by the objects left after a failure. Init
 * reads rows of "threshold,reduction" parted by bars into a static table, and
 * GetObjectWillSubtract looks the answer up there, so each check depends on the Init call before
 * it.
 */
#include <gtest/gtest.h>

#include "core/LevelFailSupporter.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(LevelFailSupporter, ReductionGrowsWithTheObjectsLeftOnTheField) {
  // The highest threshold whose double is below the objects left decides. With 36 left, 2 x 20 =
  // 40 is too high but 2 x 15 = 30 fits, so the answer is 2.
  struct Case {
    const char* table;
    int objectsLeft;
    int pairsFewer;
  } cases[] = {
      {"20,4|15,2|10,1", 50, 4},
      {"20,4|15,2|10,1", 41, 4},
      {"20,4|15,2|10,1", 40, 2},  // 40 is not below 40
      {"20,4|15,2|10,1", 36, 2},
      {"20,4|15,2|10,1", 22, 1},
      {"20,4|15,2|10,1", 20, 0},
      {"20,4|15,2|10,1", 0, 0},
      {"10,1|20,4|15,2", 50, 4},  // any text order behaves as sorted
      {"10,1|20,4|15,2", 36, 2},
      {"10,1|10,3", 22, 1},  // equal thresholds keep their text order
      {"30,5", 61, 5},
      {"2000000000,3|1,1", 100, 1},  // twice a huge threshold does not overflow
  };
  for (const auto& c : cases) {
    LevelFailSupporter::Init(c.table);
    EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(c.objectsLeft), c.pairsFewer)
        << c.table << " with " << c.objectsLeft << " objects left";
  }
}

TEST(LevelFailSupporter, InitRebuildsTheTableAndSkipsRowsThatAreNotNumbers) {
  testing_support::LogRecorder logs;
  LevelFailSupporter::Init("10,1|20,4");
  // "x,1" has no numeric threshold and "10" has no second number, hence two errors and two rows.
  // The rows of the first Init are gone.
  LevelFailSupporter::Init("20,4|x,1|10|15,2");
  ASSERT_EQ(LevelFailSupporter::SupportLevelFailDatas.size(), 2u);
  EXPECT_EQ(LevelFailSupporter::SupportLevelFailDatas[0].ToString(), "[20,4]");
  EXPECT_EQ(LevelFailSupporter::SupportLevelFailDatas[1].ToString(), "[15,2]");
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Error), 2);
  // An empty text leaves no rows, and the reduction is then 0.
  LevelFailSupporter::Init("");
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(100), 0);
}

}  // namespace
