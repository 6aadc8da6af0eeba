#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

TEST(PrefStore, TypedValuesAndDefaults) {
  auto s = PrefStore::Open(":memory:");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("level", 7), 7);
  EXPECT_TRUE(s->SetInt("level", 12));
  EXPECT_TRUE(s->SetFloat("volume", 0.1f));
  EXPECT_TRUE(s->SetString("name", "星星 ★"));
  EXPECT_EQ(s->GetInt("level"), 12);
  EXPECT_EQ(s->GetFloat("volume"), 0.1f);  // bit for bit
  EXPECT_EQ(s->GetString("name"), "星星 ★");
  // A key of another type reads as the caller's default.
  EXPECT_EQ(s->GetInt("volume", -1), -1);
  EXPECT_EQ(s->GetString("level", "d"), "d");
  s->SetInt("level", -5);
  EXPECT_EQ(s->GetInt("level"), -5);
  EXPECT_TRUE(s->HasKey("name"));
  s->DeleteKey("name");
  EXPECT_FALSE(s->HasKey("name"));
  EXPECT_EQ(s->All().size(), 2u);
  // Keys are data, never SQL.
  s->SetString("x'); DROP TABLE prefs; --", "v");
  EXPECT_EQ(s->GetString("x'); DROP TABLE prefs; --"), "v");
  EXPECT_EQ(s->GetInt("level"), -5);
}

TEST(PrefStore, TransactionLandsWhollyOrNotAtAll) {
  auto s = PrefStore::Open(":memory:");
  s->SetInt("coins", 100);
  {
    PrefStore::Transaction tx(*s);
    s->SetInt("coins", 40);
    s->SetInt("spent", 60);
    // no Commit: rolled back
  }
  EXPECT_EQ(s->GetInt("coins"), 100);
  EXPECT_FALSE(s->HasKey("spent"));
  {
    PrefStore::Transaction tx(*s);
    s->SetInt("coins", 40);
    s->SetInt("spent", 60);
    EXPECT_TRUE(tx.Commit());
  }
  EXPECT_EQ(s->GetInt("coins"), 40);
  EXPECT_EQ(s->GetInt("spent"), 60);
}

TEST(PrefStore, PersistsAcrossReopen) {
  testing_support::TempDir dir;
  std::string path = dir.path() + "/prefs.db";
  {
    auto s = PrefStore::Open(path);
    s->SetInt("level", 3);
    s->SetFloat("f", 1.25f);
  }
  auto s = PrefStore::Open(path);
  EXPECT_EQ(s->GetInt("level"), 3);
  EXPECT_EQ(s->GetFloat("f"), 1.25f);
  std::string err;
  EXPECT_EQ(PrefStore::Open(dir.path() + "/no/such/dir/p.db", &err), nullptr);
  EXPECT_FALSE(err.empty());
}

// A child process writes preferences as fast as it can and is killed with
// SIGKILL at a random moment. Every key must then hold a value that was written
// (a round number paired with its checksum string), never a torn one.
TEST(PrefStore, SigkilledWriterLeavesEveryKeyAtAnOldOrNewValue) {
  testing_support::TempDir dir;
  std::string path = dir.path() + "/prefs.db";
  std::mt19937 rng(1234);
  constexpr int kKeys = 8;
  int progressed = 0;
  for (int round = 0; round < 25; ++round) {
    int before[kKeys];
    float floatBefore[kKeys];
    {
      auto s = PrefStore::Open(path);
      ASSERT_TRUE(s);
      for (int k = 0; k < kKeys; ++k) {
        before[k] = s->GetInt("n" + std::to_string(k), 0);
        floatBefore[k] = s->GetFloat("f" + std::to_string(k), 0);
      }
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto s = PrefStore::Open(path);
      for (int n = before[0] + 1;; ++n) {
        for (int k = 0; k < kKeys; ++k) {
          PrefStore::Transaction tx(*s);
          s->SetInt("n" + std::to_string(k), n);
          s->SetString("s" + std::to_string(k), "value-" + std::to_string(n) + std::string(200, 'x'));
          tx.Commit();
          s->SetFloat("f" + std::to_string(k), static_cast<float>(n) * 0.5f);
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 30000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    auto s = PrefStore::Open(path);
    ASSERT_TRUE(s) << "round " << round;
    for (int k = 0; k < kKeys; ++k) {
      int n = s->GetInt("n" + std::to_string(k), 0);
      EXPECT_GE(n, before[k]);
      progressed += n > before[k];
      if (n == 0) continue;
      EXPECT_EQ(s->GetString("s" + std::to_string(k)), "value-" + std::to_string(n) + std::string(200, 'x'));
      float f = s->GetFloat("f" + std::to_string(k), 0);
      // The float is written after its pair: it belongs to this value, the one before, or is
      // still what it was before this round (the kill fell between the pair and the float).
      EXPECT_TRUE(f == n * 0.5f || f == (n - 1) * 0.5f || f == floatBefore[k]) << f << " vs " << n;
    }
  }
  EXPECT_GT(progressed, 0);  // the writer really got through some rounds
}

TEST(DataFolder, AtomicWritesAndSafeNames) {
  testing_support::TempDir dir;
  DataFolder folder(dir.path() + "/player");
  EXPECT_TRUE(folder.WriteAtomic("save.dat", "hello"));
  EXPECT_EQ(folder.Read("save.dat").value_or(""), "hello");
  EXPECT_TRUE(folder.WriteAtomic("save.dat", std::string(100000, 'z')));
  EXPECT_EQ(folder.Read("save.dat")->size(), 100000u);
  EXPECT_FALSE(folder.Exists("save.dat.tmp"));
  for (const char* bad : {"../escape", "/etc/passwd", "a/b", ".hidden", "", "..", "a\\b"}) {
    EXPECT_FALSE(DataFolder::IsValidName(bad)) << bad;
    EXPECT_FALSE(folder.WriteAtomic(bad, "x")) << bad;
    EXPECT_FALSE(folder.Read(bad).has_value()) << bad;
  }
  EXPECT_TRUE(folder.Remove("save.dat"));
  EXPECT_FALSE(folder.Read("save.dat").has_value());
}

}  // namespace
