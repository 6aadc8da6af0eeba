#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's key-value preference store: 32-bit ints, floats and strings, one
// SQLite row per key. Every write is its own committed transaction (WAL journal),
// so a killed process keeps everything it wrote; several writes that must land
// together go through a Transaction. Reading a key of another type, or a missing
// key, gives the caller's default.
//
// Nothing written is dropped silently. A write that the database refuses (locked
// by another process past the busy time-out and a few retries, read-only, disk
// full) is kept in memory, so the game reads back what it wrote, and the store
// reports the problem (status()); from then on writes stay in memory until the
// next save point (Save()) writes all of them in one transaction. A transaction
// whose writes cannot land is kept in memory as a whole and lands as a whole.
//
// The store checks itself when it opens (SQLite's quick check, then every row is
// decoded). A damaged file is moved aside under a name with the time, and the last
// good copy (made with SQLite's online backup at save points) takes its place; the
// store says so in one line (status().openReport). A row that does not decode (a
// NULL or a value of the wrong type) is skipped and counted, and reads as absent.
class PrefStore {
 public:
  enum class Type { Int, Float, String };
  struct Entry {
    std::string key;
    Type type;
    long long intValue = 0;
    double floatValue = 0;
    std::string stringValue;
  };

  // Why writes are not reaching the disk.
  enum class WriteProblem { None, DiskFull, ReadOnly, Locked, Failed };
  static const char* ProblemName(WriteProblem problem);

  struct Status {
    WriteProblem problem = WriteProblem::None;  // None once everything is on disk again
    std::string detail;                          // SQLite's own message for the last failure
    size_t pendingWrites = 0;                    // keys whose value is only in memory
    int failures = 0;                            // failed write attempts since the store opened
    int episodes = 0;                            // times writes started failing after working
    // What the check at open found.
    bool damaged = false;           // the file was damaged and moved aside
    bool restored = false;          // ...and the last good copy took its place
    std::string movedAsidePath;     // where the damaged file went
    std::vector<std::string> skippedKeys;  // rows that did not decode (key text, or "?")
    std::string openReport;         // one line saying what was found; empty when all was well
  };

  struct Options {
    int busyTimeoutMs = 1000;      // wait for a lock held by another connection
    int busyRetries = 2;           // further attempts after a locked write timed out (a save
                                   // point tries once)
    bool keepLastGoodCopy = true;  // make and use the last good copy (files only)
  };

  // `path` is a file, or ":memory:". Null (and `error` set) when it cannot be opened.
  static std::unique_ptr<PrefStore> Open(const std::string& path, std::string* error = nullptr);
  static std::unique_ptr<PrefStore> Open(const std::string& path, const Options& options,
                                         std::string* error = nullptr);
  // An existing store for reading only (support tools); every write fails. Damage
  // is reported (status()) but nothing is moved or restored.
  static std::unique_ptr<PrefStore> OpenReadOnly(const std::string& path, std::string* error = nullptr);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  // True when the value is in effect: on disk, or kept in memory for the next save
  // point (status() then tells). False only for a read-only store.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // A save point: writes what is kept in memory, then (when all is on disk)
  // refreshes the last good copy. True when nothing is left in memory only.
  bool Save();
  std::vector<Entry> All();
  const std::string& path() const { return path_; }
  const Status& status() const { return status_; }
  // The last good copy of a store at `path`.
  static std::string LastGoodCopyPath(const std::string& path) { return path + ".lastgood"; }

  // Groups writes: all of them land, or none (on Rollback or destruction without Commit).
  class Transaction {
   public:
    explicit Transaction(PrefStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // True when the writes are in effect (on disk, or together in memory).
    bool Commit();
    void Rollback();

   private:
    PrefStore* store_;
    bool outermost_ = false;  // this one began the SQL transaction (or tried to)
    bool open_ = false;
  };

 private:
  // One change: a value, a deleted key (no value) or, with `clearAll`, every key deleted.
  struct Op {
    std::string key;
    std::optional<Entry> value;
    bool clearAll = false;
  };

  PrefStore() = default;
  bool OpenDatabase(bool readOnly, std::string* error);
  void CloseDatabase();
  bool Exec(const char* sql);
  int ExecCode(const char* sql);
  bool Check(std::string* why);
  bool RecoverFromDamage(const std::string& why, std::string* error);
  void MakeLastGoodCopy();
  bool Apply(const Op& op);
  bool Change(Op op);
  int WriteRow(const Op& op);
  bool RetryWhileLocked(const std::function<int()>& attempt, int retries);
  void NoteFailure(int code);
  void NoteSuccess();
  void Remember(Op op);
  std::optional<std::optional<Entry>> FromMemory(std::string_view key) const;
  std::optional<Entry> Read(std::string_view key);
  sqlite3_stmt* Prepare(sqlite3_stmt*& cache, const char* sql);
  bool InMemoryOnly() const { return !pending_.empty() || pendingClearAll_; }

  sqlite3* db_ = nullptr;
  std::string path_;
  Options options_;
  bool toolReadOnly_ = false;  // opened by OpenReadOnly: writes are refused
  Status status_;
  int transactionDepth_ = 0;
  bool transactionInMemory_ = false;  // the open transaction's writes go to memory
  bool sqlTransactionOpen_ = false;
  std::vector<Op> transactionOps_;
  std::map<std::string, std::optional<Entry>, std::less<>> pending_;
  bool pendingClearAll_ = false;
  sqlite3_stmt* selectStmt_ = nullptr;
  sqlite3_stmt* upsertStmt_ = nullptr;
  sqlite3_stmt* deleteStmt_ = nullptr;
};

// Static access to the player's preference store, for game code. The app (or a
// test) installs the store; without one, an in-memory store is used.
class PlayerPrefs {
 public:
  static void SetStore(PrefStore* store);
  static PrefStore& Store();

  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
  static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
  static bool SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
  static bool DeleteAll() { return Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }
};

}  // namespace engine
