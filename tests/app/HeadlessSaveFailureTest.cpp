// A headless run whose preference writes fail: the player's progress goes on in
// memory, the problem is printed once on stderr, and the run fails at the end unless
// the disk took everything at a later save point.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "data/GameData.h"
#include "data/SaveHealth.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/StorageFaults.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/Localization.h"

#include <string>
#include <vector>

namespace {

using engine::StorageFaults;

// Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class HeadlessSaveFailure : public ::testing::Test {
 protected:
  HeadlessSaveFailure() : folder_(dir_.path()) {
    Localization::SetLanguage("en");
    store_ = engine::PrefStore::Open(path());
    engine::PlayerPrefs::SetStore(store_.get());
    engine::DataFolder::SetCurrent(&folder_);
  }
  // The store and folder were installed as globals by the constructor. They are taken out here,
  // while the members still exist, so that no later test reaches a destroyed object; disarming
  // keeps the fault from spreading as well.
  ~HeadlessSaveFailure() override {
    Localization::SetLanguage(Localization::DEFAULT_LANGUAGE);
    StorageFaults::Disarm();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::DataFolder::SetCurrent(nullptr);
  }
  std::string path() const { return dir_.path() + "/prefs.db"; }
  // Opens the file a second time, read-only, to see what was really written and not what the live
  // store holds in memory. The answer is -1 when the level was never stored.
  int LevelOnDisk() const { return engine::PrefStore::OpenReadOnly(path())->GetInt(GameData::KEY_LEVEL, -1); }

  // The order counts: folder_ is built from dir_'s path, and store_, declared last, is destroyed
  // first.
  testing_support::TempDir dir_;
  engine::DataFolder folder_;
  std::unique_ptr<engine::PrefStore> store_;
};

TEST_F(HeadlessSaveFailure, FullDiskIsToldOnceAndTheRunFails) {
  std::vector<std::string> args = {"twinfall", "--headless", "--autoplay", "--levels", "2-3"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  CommandLine cl = CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
  // Armed only after the fixture has opened the store, and left armed for the whole run, so no
  // later save point can make up for the failure.
  StorageFaults::Arm(StorageFaults::Fault::DiskFull);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = RunAutoplay(cl);
  std::string err = testing::internal::GetCapturedStderr();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Count(err, "Progress can't be saved: the disk is full"), 1u) << err;
  EXPECT_NE(err.find("progress was not saved (the disk is full)"), std::string::npos) << err;
  EXPECT_NE(out.find("level 3: cleared"), std::string::npos) << out;
  // The game played on with what it could not write.
  EXPECT_EQ(GameData::GetCurrentLevel(), 3);
  // Memory has moved on to 3, yet the file has no level at all.
  EXPECT_EQ(LevelOnDisk(), -1);
}

TEST_F(HeadlessSaveFailure, ProgressKeptInMemoryLandsAtTheNextSavePoint) {
  AutoplayOptions o;
  o.firstLevel = 2;
  o.lastLevel = 3;
  // Runs between the levels: the save for level 2 has already failed when the fault is lifted, so
  // the save point of level 3 must write what both levels changed.
  o.afterLevel = [](engine::Scene&, const AutoplayResult& r) {
    if (r.level == 2) StorageFaults::Disarm();  // the disk has room again
  };
  StorageFaults::Arm(StorageFaults::Fault::DiskFull);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto results = RunAutoplayLevels(o, true);
  std::string err = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(Count(err, "Progress can't be saved"), 1u) << err;
  EXPECT_FALSE(SaveHealth::Unsaved());
  EXPECT_EQ(LevelOnDisk(), 3);
  // A second key is compared too, to show that more than the level number caught up.
  EXPECT_EQ(engine::PrefStore::OpenReadOnly(path())->GetInt(GameData::KEY_START_INDEX, -1),
            GameData::GetCurrentStartIndex());
}

}  // namespace
