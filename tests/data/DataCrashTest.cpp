#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/SaveGameManager.h"
#include "data/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/InstallId.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "tests/data/SaveTestRecord.h"
#include "tests/support/HeadlessWorld.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

using engine::PlayerPrefs;
using engine::PrefStore;

namespace {

constexpr int kStartCoins = 1000000;

// The record of iteration n: its length grows with n, so a torn or mixed file shows.
std::string RecordOf(int n) {
  return R"({"n":)" + std::to_string(n) + R"(,"pad":")" +
         std::string(static_cast<size_t>(n % 97) * 13, 'p') + "\"}";
}

int RecordNumber(const std::string& text) {
  auto at = text.find(':'), end = text.find(',');
  if (at == std::string::npos || end == std::string::npos) return -1;
  int n = std::atoi(text.substr(at + 1, end - at - 1).c_str());
  return text == RecordOf(n) ? n : -1;
}

// The child: saves in a loop, one iteration at a time, and reports each finished one.
[[noreturn]] void SaveForever(const std::string& root, int reportFd) {
  engine::DataFolder folder(root);
  engine::DataFolder::SetCurrent(&folder);
  auto store = PrefStore::Open(root + "/prefs.db");
  if (!store) _exit(3);
  PlayerPrefs::SetStore(store.get());
  engine::Scene scene;  // analytics queue somewhere
  SaveGameManager container;
  data_test::SaveTestRecord record(container, "ads");
  record.RegisterSaveData();
  container.Load(true, true);
  for (;;) {
    // Iteration i spends the i-th coin: a purchase changes coins, the spend total and
    // the booster together...
    int i = GameData::GetSpendCredits() + 1;
    if (!GameData::SpendCoins({1, "ShopHint", "BuyHint"}, [] { return GameData::IncreaseHint(1); }))
      _exit(4);
    // ...then single keys, an event record and the container.
    if (!GameData::SetCurrentLevel(i)) _exit(5);
    if (!TimeFromEventHelper::OnEventExecute("FreeCoin")) _exit(6);
    record.Set(RecordOf(i));
    if (!container.SaveChanged()) _exit(7);
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(8);
  }
}

// Kills a saving child at random moments; after every kill everything stored must
// be a value that was written, multi-key changes whole, and the container readable.
TEST(DataCrash, KilledWhileSavingKeepsEveryValueWhole) {
  engine::Log::SetEnabled(false);
  testing_support::TempDir dir;
  const std::string root = dir.path();
  engine::DataFolder folder(root);
  ASSERT_TRUE(folder.Ensure());
  engine::InstallId::Get(folder);  // the key of the container, made before any child runs
  {
    auto store = PrefStore::Open(root + "/prefs.db");
    store->SetInt(GameData::KEY_DIAMOND, kStartCoins);
    store->SetInt(GameData::KEY_LEVEL, 0);
  }
  const int kills = std::getenv("TWINFALL_SOAK") ? 2000 : 200;
  std::mt19937 random(7);
  int finished = 0;  // the last iteration that some child reported complete
  int progressed = 0;
  for (int kill = 0; kill < kills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(root, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 12000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
    int n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) finished = n;
    close(fds[0]);

    auto store = PrefStore::Open(root + "/prefs.db");
    ASSERT_TRUE(store);
    int level = store->GetInt(GameData::KEY_LEVEL, -1);
    int spent = store->GetInt(GameData::KEY_SPEND_CREDITS, 0);
    // The purchase is whole: coins, spend total and booster agree.
    ASSERT_EQ(store->GetInt(GameData::KEY_DIAMOND, -1), kStartCoins - spent);
    ASSERT_EQ(store->GetInt(GameData::KEY_HINT, 5), 5 + spent);
    // The level is one written by an iteration, never behind a reported one.
    ASSERT_GE(level, finished);
    ASSERT_LE(level, spent);
    if (level > 0) {
      ASSERT_TRUE(TimeFromEventHelper::DecodeDateTime(store->GetString("FreeCoin")).has_value());
    }
    store.reset();

    // The container loads a whole record: the last reported one or a later one.
    SaveGameManager container(&folder);
    data_test::SaveTestRecord record(container, "ads");
    record.RegisterSaveData();
    container.Load(true, true);
    int saved = record.last().empty() ? 0 : RecordNumber(record.last());
    ASSERT_GE(saved, 0) << "unreadable record '" << record.last().substr(0, 40) << "'";
    ASSERT_GE(saved, finished);
    ASSERT_LE(saved, level);
    progressed += level > 0;
  }
  EXPECT_GT(progressed, kills / 4)
      << "the children rarely got anything done; the test proves little";
}

}  // namespace
