/*
 * Lets a test make chosen preference writes fail inside SQLite, and turns stored values and queued
 * events into text that is easy to compare. FailingPrefs puts its own store behind PlayerPrefs,
 * while separate connections to the same file add and drop the refusing triggers and read back
 * what was committed.
 */
#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace data_test {

FailingPrefs::FailingPrefs(const std::string& folder)
    : path_(folder + "/failing-prefs.db"), previous_(&engine::PlayerPrefs::Store()) {
  store_ = engine::PrefStore::Open(path_);
  engine::PlayerPrefs::SetStore(store_.get());
}

// Runs before store_ is destroyed, so PlayerPrefs never points at a closed store. The previous
// store must outlive this object.
FailingPrefs::~FailingPrefs() { engine::PlayerPrefs::SetStore(previous_); }

void FailingPrefs::FailWritesOf(const std::string& key) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // Numbers the triggers so that several keys can be refused at once and StopFailing can find them
  // all.
  const std::string n = std::to_string(++triggers_);
  const std::string refuse = " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;";
  // The keys are the test's own constants.
  std::string sql = "CREATE TRIGGER fail_ins_" + n + " BEFORE INSERT ON prefs WHEN NEW.key = '" +
                    key + "'" + refuse + "CREATE TRIGGER fail_del_" + n +
                    " BEFORE DELETE ON prefs WHEN OLD.key = '" + key + "'" + refuse;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void FailingPrefs::StopFailing() {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // The counter is not reset, so a later call meets names already dropped; IF EXISTS allows that.
  for (int n = 1; n <= triggers_; ++n) {
    std::string sql = "DROP TRIGGER IF EXISTS fail_ins_" + std::to_string(n) + "; DROP TRIGGER IF EXISTS fail_del_" +
                      std::to_string(n) + ";";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  }
  sqlite3_close(db);
}

std::vector<std::string> FailingPrefs::OnDisk() const {
  auto reader = engine::PrefStore::OpenReadOnly(path_);
  return reader ? Snapshot(*reader) : std::vector<std::string>{"(unreadable)"};
}

std::vector<std::string> Snapshot(engine::PrefStore& store) {
  std::vector<std::string> out;
  for (const auto& e : store.All()) {
    // The type prefix keeps int 7 ("i:7") apart from text "7" ("s:7").
    std::string value = e.type == engine::PrefStore::Type::Int ? "i:" + std::to_string(e.intValue)
                        : e.type == engine::PrefStore::Type::Float
                            ? "f:" + std::to_string(e.floatValue)
                            : "s:" + e.stringValue;
    out.push_back(e.key + "=" + value);
  }
  return out;
}

std::vector<std::string> EventNames() {
  std::vector<std::string> names;
  for (const auto& e : TrackingManager::I()->recorded()) names.push_back(e.name);
  return names;
}

}  // namespace data_test
