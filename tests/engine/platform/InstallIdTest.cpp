/*
 * Checks that an install id is created once per data folder, stored there and read back, and that
 * a damaged or unwritable store still yields a valid id. The last test covers the replaceable wall
 * clock, whose current instance is swapped for the length of a scope.
 */
#include <gtest/gtest.h>

#include "engine/platform/InstallId.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/DataFolder.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

using namespace engine;

namespace {

TEST(InstallId, MadeOncePerFolderAndKept) {
  testing_support::TempDir a, b;
  DataFolder folderA(a.path()), folderB(b.path());
  std::string id = InstallId::Get(folderA);
  EXPECT_TRUE(InstallId::IsValid(id)) << id;
  EXPECT_EQ(InstallId::Get(folderA), id);               // read back, not made again
  EXPECT_EQ(InstallId::Get(DataFolder(a.path())), id);  // a later run sees the same id
  EXPECT_NE(InstallId::Get(folderB), id);               // another installation, another id
}

TEST(InstallId, DamagedFileIsReplacedAndIdsAreRandom) {
  Log::SetEnabled(false);
  testing_support::LogRecorder logs;
  testing_support::TempDir dir;
  DataFolder folder(dir.path());
  // The folder is reused, so each pass overwrites the valid id that the pass before left behind.
  for (std::string damaged :
       std::vector<std::string>{"", "short", std::string(32, 'Z'), std::string(40, 'a')}) {
    ASSERT_TRUE(folder.WriteAtomic(InstallId::FILE_NAME, damaged));
    std::string id = InstallId::Get(folder);
    EXPECT_TRUE(InstallId::IsValid(id)) << "from '" << damaged << "'";
    EXPECT_EQ(folder.Read(InstallId::FILE_NAME).value_or(""), id);
  }
  // One message per damaged entry: an empty file counts as damaged too, not as missing.
  EXPECT_EQ(logs.Count("Install id file is damaged; making a new id"), 4);
  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) ids.insert(InstallId::Generate());
  EXPECT_EQ(ids.size(), 50u);
}

TEST(InstallId, UnwritableFolderStillGivesAnId) {
  Log::SetEnabled(false);
  testing_support::TempDir dir;
  // A regular file sits where the parent directory would have to be, so creating the folder
  // beneath it fails.
  std::string blocker = dir.path() + "/file";
  ASSERT_TRUE(DataFolder(dir.path()).WriteAtomic("file", "x"));
  DataFolder underAFile(blocker + "/data");  // a folder that can never be created
  EXPECT_TRUE(InstallId::IsValid(InstallId::Get(underAFile)));
}

TEST(WallClock, FakeClockIsInstalledForAScopeOnly) {
  using namespace std::chrono;
  // Taken before the override, so that the last check can compare addresses and prove the same
  // clock object is back.
  WallClock& system = WallClock::Current();
  FakeWallClock fake(system_clock::time_point(seconds(1'700'000'000)));
  {
    ScopedWallClock scoped(fake);
    EXPECT_EQ(&WallClock::Current(), &fake);
    fake.Advance(hours(25));
    EXPECT_EQ(WallClock::Current().Now(),
              system_clock::time_point(seconds(1'700'000'000 + 25 * 3600)));
  }
  EXPECT_EQ(&WallClock::Current(), &system);
}

}  // namespace
