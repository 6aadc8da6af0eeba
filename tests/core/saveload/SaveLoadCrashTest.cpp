#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "tests/core/saveload/SaveLoadSession.h"
#include "tests/support/HeadlessWorld.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

using engine::PrefStore;
using saveload_test::GameSession;

namespace {

constexpr int kLevel = 3;
constexpr int kPairs = 8;
constexpr float kClock = 90000;  // the level never times out however many children play it
// The star count is the record's serial number: every save writes one more.

enum Kind : int { Ready = 1, Saved = 2 };
struct Report {
  int kind;
  int stars;
};

// Child failures, as exit codes.
enum Failure : int {
  NoStore = 3,
  StoredRecordUnreadable = 20,
  RestoreRefused = 21,
  RestoredWrongField = 22,
  SpawnNeverEnded = 23,
  PipeBroken = 24,
};

void Send(int fd, Kind kind, int stars) {
  Report r{kind, stars};
  if (write(fd, &r, sizeof r) != sizeof r) _exit(PipeBroken);
}

// The child: resumes the stored level from the home screen (or starts one), then
// plays it and saves the unfinished level over and over until it is killed.
[[noreturn]] void PlayAndSaveForever(const std::string& root, int seed, int fd, bool verifyOnly) {
  setenv("TMPDIR", (root + "/tmp").c_str(), 1);  // its scratch folder goes when the parent's does
  auto store = PrefStore::Open(root + "/prefs.db");
  if (!store) _exit(NoStore);
  GameSession s(*store, static_cast<uint64_t>(seed));
  int stars = 0;
  if (GameData::HasSaveGame()) {
    auto record =
        SaveLoadManager::ReadRecord(SaveLoadManager::ParseText(GameData::GetGameData()), 100000, nullptr);
    if (!record) _exit(StoredRecordUnreadable);
    s.gm->OnPlayClicked();
    if (s.world.logs().ContainsSubstring("Unable to restore gameData")) _exit(RestoreRefused);
    if (s.Live().size() != record->dragableObjs.size() || s.game->StarCount != record->starCount)
      _exit(RestoredWrongField);
    stars = record->starCount;
  } else {
    s.StartLevel(kLevel, kPairs);
    if (!s.WaitSpawned(0.2)) _exit(SpawnNeverEnded);
    s.clock->Init(kClock, kClock);
  }
  Send(fd, Ready, stars);
  if (verifyOnly) _exit(0);
  for (int i = 1;; ++i) {
    s.world.StepFrames(1);
    // Now and then a pair goes, so records of different lengths follow each other;
    // a few pairs always stay, so the level never ends and the record stays.
    if (i % 20 == 0 && s.logic->PairCount() > 3 && !s.gm->DisableTouch()) s.gm->OnHint();
    s.game->StarCount = ++stars;
    s.gm->OnApplicationPause(true);
    Send(fd, Saved, stars);
  }
}

// Kills a child that saves the unfinished level at random moments. After every
// kill the stored record is whole, no older than the last save that finished, and
// the next child restores it exactly.
TEST(SaveLoadCrash, KilledWhileSavingLeavesARecordThatRestoresOrNone) {
  engine::Log::SetEnabled(false);
  testing_support::TempDir dir;
  const std::string root = dir.path();
  std::filesystem::create_directories(root + "/tmp");
  {
    auto store = PrefStore::Open(root + "/prefs.db");
    ASSERT_TRUE(store);
    store->SetInt(GameData::KEY_LEVEL, kLevel);
  }
  const int kills = std::getenv("TWINFALL_SOAK") ? 1000 : 200;
  std::mt19937 random(31);
  int known = -1;  // the star count of the record known to be stored; -1: none yet
  int killsAfterASave = 0;
  for (int kill = 0; kill <= kills; ++kill) {
    const bool last = kill == kills;  // one more child, left to finish: it restores and stops
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayAndSaveForever(root, kill + 1, fds[1], last);
    }
    close(fds[1]);
    // Mostly killed while saving, once a first save has finished however slow the
    // machine is; one time in five at any moment, restoring included.
    const bool anyMoment = !last && random() % 5 == 0;
    std::vector<Report> reports(anyMoment ? 0 : last ? 1 : 2);  // Ready, then the first Saved
    bool gotAll = true;
    for (Report& r : reports) gotAll = gotAll && read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    if (!last) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (anyMoment ? 40000 : 8000)));
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);  // the child is gone before anything is asserted
    if (last) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    } else {
      ASSERT_FALSE(WIFEXITED(status)) << "the child failed with code " << WEXITSTATUS(status);
    }
    ASSERT_TRUE(gotAll);
    // Every save the child finished; a killed one may have stored one more.
    for (Report r; read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);) reports.push_back(r);
    close(fds[0]);
    int finished = known;
    bool saved = false;
    for (const Report& r : reports) {
      if (r.kind == Ready && known >= 0) {
        ASSERT_EQ(r.stars, known) << "restored another record than stored";
      }
      if (r.kind == Saved) finished = r.stars, saved = true;
    }

    auto store = PrefStore::Open(root + "/prefs.db");
    ASSERT_TRUE(store);
    std::string text = store->GetString(GameData::KEY_GAME_DATA, "");
    store.reset();
    if (text.empty()) {
      ASSERT_EQ(known, -1) << "a stored record went missing";
      ASSERT_FALSE(saved);
      continue;
    }
    auto record = SaveLoadManager::ReadRecord(SaveLoadManager::ParseText(text), 100000, nullptr);
    ASSERT_TRUE(record.has_value()) << "half-written record: " << text.substr(0, 80);
    ASSERT_GE(record->starCount, finished) << "older than a finished save";
    ASSERT_LE(record->starCount, std::max(finished, 0) + 1) << "newer than any save begun";
    ASSERT_GT(record->dragableObjs.size(), 0u);
    known = record->starCount;
    killsAfterASave += saved;
  }
  EXPECT_GT(killsAfterASave, kills / 3) << "the children rarely saved; the test proves little";
}

}  // namespace
