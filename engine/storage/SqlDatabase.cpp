/*
 * Wraps one SQLite connection, keeping each prepared statement for reuse and rolling back a
 * transaction that is left uncommitted. Open sets up the connection; Prepare then hands out a
 * Statement that borrows a cached sqlite3_stmt, takes its bindings and is stepped row by row or
 * run to the end. Failures inside a Statement are remembered in ok_, so binds can be chained and
 * the result checked once, at Step or Run. Statements and transactions use the connection's
 * handle, so they must not outlive it.
 */
#include "engine/storage/SqlDatabase.h"

#include <sqlite3.h>

#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

struct SqlDatabase::Cache {
  // Keyed by the literal's address: the same literal is the same statement.
  std::unordered_map<const char*, sqlite3_stmt*> statements;
};

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& path, Mode mode,
                                               std::string* error) {
  std::unique_ptr<SqlDatabase> db(new SqlDatabase());
  db->path_ = path;
  db->cache_ = std::make_unique<Cache>();
  int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // NOMUTEX leaves out SQLite's per-connection lock, so two threads must not use this object at
  // the same time.
  int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and is closed by the
    // destructor on return.
    if (error) *error = db->db_ ? sqlite3_errmsg(db->db_) : "cannot open the database";
    return nullptr;
  }
  sqlite3_busy_timeout(db->db_, 5000);
  if (mode == Mode::ReadWrite) {
    // WAL: a commit is in the log before the call returns, so a killed process keeps it;
    // readers on other connections never block the writer.
    if (!db->Exec("PRAGMA journal_mode=WAL") || !db->Exec("PRAGMA synchronous=NORMAL")) {
      if (error) *error = db->LastError();
      return nullptr;
    }
  }
  return db;
}

SqlDatabase::~SqlDatabase() {
  // Finalized first, because sqlite3_close refuses to close a connection that still has
  // statements.
  if (cache_)
    for (auto& [text, stmt] : cache_->statements) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

bool SqlDatabase::Exec(SqlText sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    Log::Error(std::string("Database: ") + (msg ? msg : "error"));
    sqlite3_free(msg);
    return false;
  }
  return true;
}

SqlDatabase::Statement SqlDatabase::Prepare(SqlText sql) {
  // Live Statements made from one literal share this entry, so preparing it again resets the
  // earlier one mid-read. A failed prepare leaves null here and the next call tries again.
  sqlite3_stmt*& stmt = cache_->statements[sql.c_str()];
  if (!stmt && sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    Log::Error(std::string("Database: ") + sqlite3_errmsg(db_));
    stmt = nullptr;
  }
  if (stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  return Statement(this, stmt);
}

SqlDatabase::Statement::~Statement() {
  if (stmt_) sqlite3_reset(stmt_);
}

SqlDatabase::Statement& SqlDatabase::Statement::Bind(int index, std::string_view text) {
  // TRANSIENT makes SQLite copy the text, so the view need not last until Step.
  if (stmt_ && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) != SQLITE_OK)
    ok_ = false;
  return *this;
}

SqlDatabase::Statement& SqlDatabase::Statement::Bind(int index, int64_t value) {
  if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) ok_ = false;
  return *this;
}

SqlDatabase::Statement& SqlDatabase::Statement::Bind(int index, double value) {
  if (stmt_ && sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) ok_ = false;
  return *this;
}

SqlDatabase::Statement& SqlDatabase::Statement::BindNull(int index) {
  if (stmt_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK) ok_ = false;
  return *this;
}

bool SqlDatabase::Statement::Step() {
  if (!stmt_ || !ok_) return false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    ok_ = false;
    Log::Error(std::string("Database: ") + sqlite3_errmsg(db_->db_));
  }
  // Ends the read and releases its locks; another Step would execute the statement from the start.
  sqlite3_reset(stmt_);
  return false;
}

bool SqlDatabase::Statement::Run() {
  if (!stmt_ || !ok_) return false;
  while (Step()) {
  }
  if (stmt_) sqlite3_reset(stmt_);
  return ok_;
}

// Column reads need a current row, that is, a Step that returned true. NULL reads as 0 here, so
// only IsNull tells them apart.
int64_t SqlDatabase::Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqlDatabase::Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }
bool SqlDatabase::Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
std::string SqlDatabase::Statement::Text(int column) const {
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  if (!t) return {};
  // The byte count is asked for after the text conversion, so it matches the UTF-8 form and keeps
  // embedded zero bytes.
  return std::string(reinterpret_cast<const char*>(t),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

SqlDatabase::Transaction::Transaction(SqlDatabase& db) : db_(&db) {
  // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not at the
  // first write. Inside an open transaction BEGIN fails, and this object's Commit returns false.
  open_ = db_->Exec("BEGIN IMMEDIATE");
}

SqlDatabase::Transaction::~Transaction() {
  if (open_) Rollback();
}

bool SqlDatabase::Transaction::Commit() {
  if (!open_) return false;
  open_ = false;
  if (db_->Exec("COMMIT")) return true;
  // A COMMIT refused as busy leaves the transaction open, which would make the next BEGIN fail.
  db_->Exec("ROLLBACK");
  return false;
}

void SqlDatabase::Transaction::Rollback() {
  if (!open_) return;
  open_ = false;
  db_->Exec("ROLLBACK");
}

int64_t SqlDatabase::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
int SqlDatabase::Changes() const { return sqlite3_changes(db_); }
std::string SqlDatabase::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

}  // namespace engine
