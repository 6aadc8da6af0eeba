#include "engine/storage/PrefStore.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

const char* TypeName(PrefStore::Type t) {
  switch (t) {
    case PrefStore::Type::Int: return "int";
    case PrefStore::Type::Float: return "float";
    default: return "string";
  }
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string* error) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  store->path_ = path;
  int rc = sqlite3_open_v2(path.c_str(), &store->db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = store->db_ ? sqlite3_errmsg(store->db_) : "cannot open preference store";
    return nullptr;
  }
  sqlite3_busy_timeout(store->db_, 2000);
  // WAL: a commit is on disk in the log before the call returns, so killing the
  // process never loses or tears a committed write.
  bool ok = store->Exec("PRAGMA journal_mode=WAL") && store->Exec("PRAGMA synchronous=NORMAL") &&
            store->Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                        "type TEXT NOT NULL, value)");
  if (!ok) {
    if (error) *error = sqlite3_errmsg(store->db_);
    return nullptr;
  }
  return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenReadOnly(const std::string& path, std::string* error) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  store->path_ = path;
  int rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = store->db_ ? sqlite3_errmsg(store->db_) : "cannot open preference store";
    return nullptr;
  }
  sqlite3_busy_timeout(store->db_, 2000);
  return store;
}

PrefStore::~PrefStore() {
  sqlite3_finalize(selectStmt_);
  sqlite3_finalize(upsertStmt_);
  sqlite3_finalize(deleteStmt_);
  if (db_) sqlite3_close(db_);
}

bool PrefStore::Exec(const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    Log::Error(std::string("Preference store: ") + (msg ? msg : "error"));
    sqlite3_free(msg);
    return false;
  }
  return true;
}

sqlite3_stmt* PrefStore::Prepare(sqlite3_stmt*& cache, const char* sql) {
  if (!cache && sqlite3_prepare_v2(db_, sql, -1, &cache, nullptr) != SQLITE_OK) {
    Log::Error(std::string("Preference store: ") + sqlite3_errmsg(db_));
    cache = nullptr;
  }
  if (cache) {
    sqlite3_reset(cache);
    sqlite3_clear_bindings(cache);
  }
  return cache;
}

std::optional<PrefStore::Entry> PrefStore::Read(std::string_view key) {
  sqlite3_stmt* st = Prepare(selectStmt_, "SELECT type, value FROM prefs WHERE key = ?1");
  if (!st) return std::nullopt;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Entry> out;
  if (sqlite3_step(st) == SQLITE_ROW) {
    Entry e;
    e.key = std::string(key);
    std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (type == "int") {
      e.type = Type::Int;
      e.intValue = sqlite3_column_int64(st, 1);
    } else if (type == "float") {
      e.type = Type::Float;
      e.floatValue = sqlite3_column_double(st, 1);
    } else {
      e.type = Type::String;
      const unsigned char* t = sqlite3_column_text(st, 1);
      e.stringValue = t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, 1)) : "";
    }
    out = std::move(e);
  }
  sqlite3_reset(st);
  return out;
}

bool PrefStore::Write(std::string_view key, Type type, const long long* i, const double* f,
                      std::string_view* s) {
  sqlite3_stmt* st = Prepare(upsertStmt_,
                             "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  if (!st) return false;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, TypeName(type), -1, SQLITE_STATIC);
  if (i) sqlite3_bind_int64(st, 3, *i);
  if (f) sqlite3_bind_double(st, 3, *f);
  if (s) sqlite3_bind_text(st, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    Log::Error(std::string("Preference store: write failed: ") + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

int PrefStore::GetInt(std::string_view key, int def) {
  auto e = Read(key);
  return e && e->type == Type::Int ? static_cast<int>(e->intValue) : def;
}

float PrefStore::GetFloat(std::string_view key, float def) {
  auto e = Read(key);
  return e && e->type == Type::Float ? static_cast<float>(e->floatValue) : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) {
  auto e = Read(key);
  return e && e->type == Type::String ? e->stringValue : std::string(def);
}

bool PrefStore::SetInt(std::string_view key, int value) {
  long long v = value;
  return Write(key, Type::Int, &v, nullptr, nullptr);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
  double v = value;  // a float widens to double exactly, so it reads back bit for bit
  return Write(key, Type::Float, nullptr, &v, nullptr);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, Type::String, nullptr, nullptr, &value);
}

bool PrefStore::HasKey(std::string_view key) { return Read(key).has_value(); }

bool PrefStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* st = Prepare(deleteStmt_, "DELETE FROM prefs WHERE key = ?1");
  if (!st) return false;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE;
}

bool PrefStore::DeleteAll() { return Exec("DELETE FROM prefs"); }

std::vector<PrefStore::Entry> PrefStore::All() {
  std::vector<Entry> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK) return out;
  std::vector<std::string> keys;
  while (sqlite3_step(st) == SQLITE_ROW)
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  for (auto& k : keys)
    if (auto e = Read(k)) out.push_back(std::move(*e));
  return out;
}

PrefStore::Transaction::Transaction(PrefStore& store) : store_(&store) {
  outermost_ = store_->transactionDepth_++ == 0;
  if (outermost_) open_ = store_->Exec("BEGIN IMMEDIATE");
}

PrefStore::Transaction::~Transaction() {
  if (open_) Rollback();
  else if (store_) --store_->transactionDepth_;
}

bool PrefStore::Transaction::Commit() {
  if (!store_) return false;
  // When BEGIN failed, the writes landed one by one: that is not an all-or-nothing commit.
  bool ok = !outermost_ || open_;
  if (open_) ok = store_->Exec("COMMIT");
  if (!ok) store_->Exec("ROLLBACK");
  open_ = false;
  --store_->transactionDepth_;
  store_ = nullptr;
  return ok;
}

void PrefStore::Transaction::Rollback() {
  if (!store_) return;
  if (open_) store_->Exec("ROLLBACK");
  open_ = false;
  --store_->transactionDepth_;
  store_ = nullptr;
}

// ---------------------------------------------------------------- facade

namespace {
PrefStore* g_store = nullptr;
std::unique_ptr<PrefStore> g_fallback;
}  // namespace

void PlayerPrefs::SetStore(PrefStore* store) { g_store = store; }

PrefStore& PlayerPrefs::Store() {
  if (g_store) return *g_store;
  if (!g_fallback) {
    Log::Warning("No preference store installed; using a temporary one in memory");
    g_fallback = PrefStore::Open(":memory:");
  }
  return *g_fallback;
}

}  // namespace engine
