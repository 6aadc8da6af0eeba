// The preference store on real SQLite files in a temporary folder when the disk
// misbehaves: refused writes, a lock held by another process, damaged pages, rows
// that do not decode. For each: what the store reports and that nothing it took
// as written is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/storage/PrefStore.h"
#include "engine/storage/StorageFaults.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefStoreFailure : public ::testing::Test {
 protected:
  void TearDown() override { StorageFaults::Disarm(); }
  std::string path() const { return dir_.path() + "/prefs.db"; }

  static PrefStore::Options Quick() {
    PrefStore::Options o;
    o.busyTimeoutMs = 50;
    o.busyRetries = 1;
    return o;
  }

  // A store with enough rows to span several pages, saved (so the last good copy
  // holds them) and closed (so everything is in the main file).
  void WriteSavedStore(int rows) {
    auto s = PrefStore::Open(path(), Quick());
    ASSERT_TRUE(s);
    PrefStore::Transaction tx(*s);
    for (int i = 0; i < rows; ++i) s->SetString("row" + std::to_string(i), std::string(120, 'a' + i % 26));
    s->SetInt("level", 41);
    s->SetInt("diamond", 1234);
    ASSERT_TRUE(tx.Commit());
    ASSERT_TRUE(s->Save());
  }

  void Corrupt(long offset, size_t length, char byte) {
    std::fstream f(path(), std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f);
    f.seekp(offset);
    std::string bytes(length, byte);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  void RawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
  }

  testing_support::TempDir dir_;
};

// A refused write is kept in memory (reads see it), reported with its reason, held
// back until the next save point and lands there once the disk takes it again.
struct RefusedCase {
  const char* name;
  StorageFaults::Fault fault;
  PrefStore::WriteProblem problem;
};

class RefusedWrites : public PrefStoreFailure, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedWrites, AreKeptReportedAndLandAtTheNextSavePoint) {
  auto s = PrefStore::Open(path(), Quick());
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SetInt("level", 3));
  StorageFaults::Arm(GetParam().fault);
  if (GetParam().fault == StorageFaults::Fault::ReadOnly) s = PrefStore::Open(path(), Quick());  // opened write-protected
  ASSERT_TRUE(s);

  EXPECT_TRUE(s->SetInt("level", 4));
  {
    PrefStore::Transaction tx(*s);
    s->SetInt("diamond", 90);
    s->SetInt("hint", 8);
    EXPECT_TRUE(tx.Commit());
  }
  s->DeleteKey("gameData");
  EXPECT_EQ(s->GetInt("level"), 4);
  EXPECT_EQ(s->GetInt("diamond"), 90);
  EXPECT_EQ(s->status().problem, GetParam().problem);
  EXPECT_EQ(s->status().pendingWrites, 4u);
  EXPECT_EQ(s->status().episodes, 1);
  EXPECT_FALSE(s->Save());  // still refused: nothing is claimed as saved

  StorageFaults::Disarm();
  if (GetParam().fault == StorageFaults::Fault::ReadOnly) {
    // A connection opened read-only stays so: the values are lost with it, and the
    // store says so (the run reports it at exit).
    EXPECT_EQ(s->status().problem, PrefStore::WriteProblem::ReadOnly);
    s.reset();
    EXPECT_EQ(PrefStore::Open(path())->GetInt("level"), 3);
    return;
  }
  EXPECT_TRUE(s->Save());
  EXPECT_EQ(s->status().problem, PrefStore::WriteProblem::None);
  EXPECT_EQ(s->status().pendingWrites, 0u);
  s.reset();
  auto again = PrefStore::Open(path());
  EXPECT_EQ(again->GetInt("level"), 4);
  EXPECT_EQ(again->GetInt("diamond"), 90);
  EXPECT_EQ(again->GetInt("hint"), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedWrites,
    ::testing::Values(RefusedCase{"DiskFull", StorageFaults::Fault::DiskFull, PrefStore::WriteProblem::DiskFull},
                      RefusedCase{"ReadOnly", StorageFaults::Fault::ReadOnly, PrefStore::WriteProblem::ReadOnly}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFailure, WriteProtectedFileOnDisk) {
  if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root; the injected case covers it";
  { ASSERT_TRUE(PrefStore::Open(path())->SetInt("level", 3)); }
  ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  auto s = PrefStore::Open(path(), Quick());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("level"), 3);
  EXPECT_TRUE(s->SetInt("level", 4));
  EXPECT_EQ(s->GetInt("level"), 4);
  EXPECT_EQ(s->status().problem, PrefStore::WriteProblem::ReadOnly);
  EXPECT_FALSE(s->Save());
  ::chmod(dir_.path().c_str(), 0755);
  ::chmod(path().c_str(), 0644);
}

TEST_F(PrefStoreFailure, LockHeldLongerThanTheTimeOutThenReleased) {
  { ASSERT_TRUE(PrefStore::Open(path())->SetInt("level", 3)); }
  auto s = PrefStore::Open(path(), Quick());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_TRUE(s->SetInt("level", 4));
  EXPECT_EQ(s->status().problem, PrefStore::WriteProblem::Locked);
  EXPECT_EQ(s->status().failures, 1);  // one write, tried twice, each after the time-out
  EXPECT_TRUE(s->SetInt("diamond", 7));  // straight to memory: no second wait
  EXPECT_EQ(s->status().failures, 1);
  EXPECT_EQ(s->GetInt("level"), 4);
  EXPECT_FALSE(s->Save());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(s->Save());
  EXPECT_EQ(s->status().problem, PrefStore::WriteProblem::None);
  s.reset();
  auto again = PrefStore::Open(path());
  EXPECT_EQ(again->GetInt("level"), 4);
  EXPECT_EQ(again->GetInt("diamond"), 7);
}

TEST_F(PrefStoreFailure, TransactionThatFailsHalfWayLandsWholeLater) {
  auto s = PrefStore::Open(path(), Quick());
  s->SetInt("diamond", 100);
  {
    PrefStore::Transaction tx(*s);
    s->SetInt("diamond", 10);  // reaches SQLite
    StorageFaults::Arm(StorageFaults::Fault::DiskFull);
    s->SetInt("hint", 9);  // refused: the whole transaction moves to memory
    EXPECT_EQ(s->GetInt("diamond"), 10);
    EXPECT_TRUE(tx.Commit());
  }
  StorageFaults::Disarm();
  // Another connection sees neither half until the save point.
  {
    auto reader = PrefStore::OpenReadOnly(path());
    EXPECT_EQ(reader->GetInt("diamond"), 100);
    EXPECT_FALSE(reader->HasKey("hint"));
  }
  EXPECT_EQ(s->GetInt("hint"), 9);
  EXPECT_TRUE(s->Save());
  auto reader = PrefStore::OpenReadOnly(path());
  EXPECT_EQ(reader->GetInt("diamond"), 10);
  EXPECT_EQ(reader->GetInt("hint"), 9);
}

TEST_F(PrefStoreFailure, RolledBackTransactionLeavesNothingInMemory) {
  auto s = PrefStore::Open(path(), Quick());
  StorageFaults::Arm(StorageFaults::Fault::DiskFull);
  s->SetInt("level", 2);
  {
    PrefStore::Transaction tx(*s);
    s->SetInt("level", 5);
    s->DeleteAll();
  }
  EXPECT_EQ(s->GetInt("level"), 2);
  EXPECT_EQ(s->status().pendingWrites, 1u);
}

// Damage found at open: the file goes aside under a time-stamped name, the last
// good copy comes back, and one line says so.
TEST_F(PrefStoreFailure, ZeroedPageRestoresTheLastGoodCopy) {
  WriteSavedStore(300);
  Corrupt(2 * 4096, 4096, '\0');
  auto s = PrefStore::Open(path(), Quick());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->status().damaged);
  EXPECT_TRUE(s->status().restored);
  EXPECT_NE(s->status().openReport.find("restored the last good copy"), std::string::npos);
  EXPECT_EQ(s->status().openReport.find('\n'), std::string::npos);
  EXPECT_TRUE(fs::exists(s->status().movedAsidePath));
  EXPECT_NE(s->status().movedAsidePath.find("prefs.db.damaged-"), std::string::npos);
  EXPECT_EQ(s->GetInt("level"), 41);
  EXPECT_EQ(s->GetInt("diamond"), 1234);
  EXPECT_EQ(s->All().size(), 302u);
}

TEST_F(PrefStoreFailure, DamageWithoutAGoodCopyStartsEmptyAndSaysSo) {
  WriteSavedStore(300);
  fs::remove(PrefStore::LastGoodCopyPath(path()));
  Corrupt(0, 4096, '\0');  // the header page: not a database any more
  auto s = PrefStore::Open(path(), Quick());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->status().damaged);
  EXPECT_FALSE(s->status().restored);
  EXPECT_NE(s->status().openReport.find("starting with empty preferences"), std::string::npos);
  EXPECT_TRUE(s->All().empty());
  EXPECT_TRUE(s->SetInt("level", 1));
  EXPECT_EQ(s->status().problem, PrefStore::WriteProblem::None);
}

TEST_F(PrefStoreFailure, ScatteredBitFlipsAreNeverReadAsAQuietlyEmptyStore) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    WriteSavedStore(300);
    std::mt19937 rng(seed);
    {
      std::fstream f(path(), std::ios::in | std::ios::out | std::ios::binary);
      auto size = static_cast<long>(fs::file_size(path()));
      for (int i = 0; i < 40; ++i) {
        long at = 100 + static_cast<long>(rng() % static_cast<unsigned>(size - 100));
        f.seekg(at);
        char c = 0;
        f.read(&c, 1);
        c = static_cast<char>(c ^ (1 << (rng() % 8)));
        f.seekp(at);
        f.write(&c, 1);
      }
    }
    auto s = PrefStore::Open(path(), Quick());
    ASSERT_TRUE(s) << "seed " << seed;
    const auto& st = s->status();
    bool intact = s->GetInt("level") == 41 && s->GetInt("diamond") == 1234 && s->All().size() == 302u;
    // Either everything reads as written, or the store says what it found.
    EXPECT_TRUE(intact || !st.openReport.empty()) << "seed " << seed;
    if (st.restored) {
      EXPECT_EQ(s->GetInt("level"), 41) << "seed " << seed;
    }
  }
}

TEST_F(PrefStoreFailure, RowsThatDoNotDecodeAreSkippedAndCounted) {
  // A file written by hand (or damaged) without the table's constraints.
  RawSql(
      "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value);"
      "INSERT INTO prefs VALUES ('level', 'int', NULL), ('diamond', 'int', 'lots'),"
      " (NULL, 'int', 3), ('sound', NULL, 1), ('hint', 'int', 12), ('f', 'float', 'x'),"
      " ('big', 'int', 4294967296), ('gameData', 'string', X'00ff'), ('odd', 'matrix', 1),"
      " ('vol', 'float', 0.5), ('name', 'string', 'ok');");
  auto s = PrefStore::Open(path(), Quick());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->status().damaged);
  EXPECT_EQ(s->status().skippedKeys.size(), 8u);
  EXPECT_NE(s->status().openReport.find("8 row(s) could not be read"), std::string::npos);
  EXPECT_EQ(s->GetInt("level", 7), 7);
  EXPECT_EQ(s->GetInt("diamond", -1), -1);
  EXPECT_EQ(s->GetInt("big", -1), -1);
  EXPECT_EQ(s->GetInt("hint"), 12);
  EXPECT_EQ(s->GetFloat("vol"), 0.5f);
  EXPECT_EQ(s->GetString("gameData", "none"), "none");
  EXPECT_EQ(s->All().size(), 3u);
  // Writing the key again replaces the broken row.
  EXPECT_TRUE(s->SetInt("level", 9));
  EXPECT_EQ(s->GetInt("level"), 9);
}

TEST_F(PrefStoreFailure, LastGoodCopyIsRefreshedOnlyAtSavePointsAndOnlyFromAGoodStore) {
  auto s = PrefStore::Open(path(), Quick());
  s->SetInt("level", 5);
  ASSERT_TRUE(s->Save());
  s->SetInt("level", 6);  // not a save point
  {
    auto copy = PrefStore::OpenReadOnly(PrefStore::LastGoodCopyPath(path()));
    EXPECT_EQ(copy->GetInt("level"), 5);
  }
  StorageFaults::Arm(StorageFaults::Fault::DiskFull);
  s->SetInt("level", 7);
  EXPECT_FALSE(s->Save());
  StorageFaults::Disarm();
  ASSERT_TRUE(s->Save());
  auto copy = PrefStore::OpenReadOnly(PrefStore::LastGoodCopyPath(path()));
  EXPECT_EQ(copy->GetInt("level"), 7);
  EXPECT_FALSE(fs::exists(PrefStore::LastGoodCopyPath(path()) + ".tmp"));
}

TEST_F(PrefStoreFailure, ReadOnlyToolSeesDamageWithoutTouchingTheFile) {
  WriteSavedStore(300);
  Corrupt(2 * 4096, 4096, '\0');
  auto before = fs::file_size(path());
  auto s = PrefStore::OpenReadOnly(path());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->status().damaged);
  EXPECT_FALSE(s->status().restored);
  EXPECT_TRUE(fs::exists(path()));
  EXPECT_EQ(fs::file_size(path()), before);
}

}  // namespace
