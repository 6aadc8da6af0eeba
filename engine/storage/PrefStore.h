#pragma once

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

  // `path` is a file, or ":memory:". Null (and `error` set) when it cannot be opened.
  static std::unique_ptr<PrefStore> Open(const std::string& path, std::string* error = nullptr);
  // An existing store for reading only (support tools); every write fails.
  static std::unique_ptr<PrefStore> OpenReadOnly(const std::string& path, std::string* error = nullptr);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Writes are already durable; kept for callers that flush explicitly.
  bool Save() { return true; }
  std::vector<Entry> All();
  const std::string& path() const { return path_; }

  // Groups writes: all of them land, or none (on Rollback or destruction without Commit).
  class Transaction {
   public:
    explicit Transaction(PrefStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit();
    void Rollback();

   private:
    PrefStore* store_;
    bool outermost_ = false;  // this one began the SQL transaction (or tried to)
    bool open_ = false;
  };

 private:
  PrefStore() = default;
  bool Exec(const char* sql);
  bool Write(std::string_view key, Type type, const long long* i, const double* f, std::string_view* s);
  std::optional<Entry> Read(std::string_view key);
  sqlite3_stmt* Prepare(sqlite3_stmt*& cache, const char* sql);

  sqlite3* db_ = nullptr;
  std::string path_;
  int transactionDepth_ = 0;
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
