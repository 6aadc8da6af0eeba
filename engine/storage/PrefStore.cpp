/*
 * Stores typed key/value preferences in one SQLite table and keeps the game running when the file
 * is damaged or cannot be written. Opening checks the file, moves a damaged one aside, and
 * restores the last good copy or starts empty. A write goes to the database until one fails; after
 * that, changes wait in memory, where reads look first, and Save tries to land them together in
 * one SQL transaction. Transactions record their operations too, so a failed one can move to
 * memory whole. PlayerPrefs hands out the installed store or an in-memory fallback.
 */
#include "engine/storage/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/BoundedFile.h"
#include "engine/storage/StorageFaults.h"
#include "engine/storage/StorageSync.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

const char* TypeName(PrefStore::Type t) {
  switch (t) {
    case PrefStore::Type::Int: return "int";
    case PrefStore::Type::Float: return "float";
    default: return "string";
  }
}

bool IsMemory(const std::string& path) { return path.empty() || path == ":memory:"; }

// The low byte of an SQLite result is its primary code, so extended codes match too: 267 & 0xff is
// 11, SQLITE_CORRUPT.
bool IsDamageCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsLockedCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A row as stored: key, type name, value. None when it does not decode (a NULL, an
// unknown type, a value of another type than its row says, an int beyond 32 bits).
std::optional<PrefStore::Entry> Decode(sqlite3_stmt* st) {
  // Column types are read before the text, because SQLite leaves the reported type undefined once
  // a value has been converted.
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_TEXT)
    return std::nullopt;
  PrefStore::Entry e;
  // The length comes from SQLite and not from a terminator, so a key with an embedded zero byte
  // stays whole.
  e.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
               static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                        static_cast<size_t>(sqlite3_column_bytes(st, 1)));
  int valueType = sqlite3_column_type(st, 2);
  if (type == "int") {
    if (valueType != SQLITE_INTEGER) return std::nullopt;
    e.type = PrefStore::Type::Int;
    e.intValue = sqlite3_column_int64(st, 2);
    // The column holds 64 bits but GetInt returns an int: a stored 3000000000 is above 2147483647,
    // so the row is rejected instead of cut down.
    if (e.intValue < std::numeric_limits<int>::min() || e.intValue > std::numeric_limits<int>::max())
      return std::nullopt;
  } else if (type == "float") {
    // Whole numbers held as integers are accepted for floats; sqlite3_column_double converts them.
    if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
    e.type = PrefStore::Type::Float;
    e.floatValue = sqlite3_column_double(st, 2);
  } else if (type == "string") {
    if (valueType != SQLITE_TEXT) return std::nullopt;
    e.type = PrefStore::Type::String;
    e.stringValue.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                         static_cast<size_t>(sqlite3_column_bytes(st, 2)));
  } else {
    return std::nullopt;
  }
  return e;
}

// Names a row that failed to decode for the report; "?" stands in when the key itself is not text.
std::string KeyOfRow(sqlite3_stmt* st) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return "?";
  return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(st, 0)));
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

void SyncFolderOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  // A bare file name has no parent part, so the working directory is synced. Failure is ignored,
  // as the rename has already happened.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Copies a file through a temporary one renamed into place.
bool CopyFileAtomic(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::string tmp = to + ".tmp";
  // Clears a leftover from an interrupted copy.
  fs::remove(tmp, ec);
  if (!fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec)) return false;
  fs::rename(tmp, to, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  SyncFolderOf(to);
  return true;
}

}  // namespace

const char* PrefStore::ProblemName(WriteProblem problem) {
  switch (problem) {
    case WriteProblem::None: return "none";
    case WriteProblem::DiskFull: return "the disk is full";
    case WriteProblem::ReadOnly: return "the preference file is read-only";
    case WriteProblem::Locked: return "the preference file is locked by another program";
    default: return "the preference file cannot be written";
  }
}

// ---------------------------------------------------------------- opening and checking

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string* error) {
  return Open(path, Options{}, error);
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, const Options& options, std::string* error) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  store->path_ = path;
  store->options_ = options;
  // A store in memory has no path beside which a copy could be kept.
  if (IsMemory(path)) store->options_.keepLastGoodCopy = false;
  if (!IsMemory(path)) {
    // Never hand SQLite a pipe or a device: it would wait on it or misread it.
    bool missing = false;
    std::string why;
    // A missing file is let through, because opening with SQLITE_OPEN_CREATE makes it.
    if (!BoundedFile::Check(path, BoundedFile::PREFERENCES_MAX_BYTES, &why, &missing) && !missing) {
      if (error) *error = why;
      return nullptr;
    }
  }
  std::string why;
  bool opened = store->OpenDatabase(false, &why);
  if (opened && !store->Check(&why)) opened = false;
  if (!opened) {
    // OpenDatabase leaves db_ null when SQLite could not open the file at all, which is reported
    // as an error. A handle that is still open means damage was found, and only then is the file
    // moved aside.
    if (IsMemory(path) || !store->db_) {
      if (error) *error = why;
      return nullptr;
    }
    if (!store->RecoverFromDamage(why, error)) return nullptr;
  }
  if (!store->status_.skippedKeys.empty()) {
    std::string line = "Preferences in " + path + ": " + std::to_string(store->status_.skippedKeys.size()) +
                       " row(s) could not be read and were skipped";
    if (!store->status_.openReport.empty()) line = store->status_.openReport + "; " + line;
    store->status_.openReport = line;
    Log::Error(line);
  }
  std::error_code ec;
  // Makes the first copy now, so that damage before the first Save can still be repaired from
  // something.
  if (store->options_.keepLastGoodCopy && !fs::exists(LastGoodCopyPath(path), ec)) store->MakeLastGoodCopy();
  return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenReadOnly(const std::string& path, std::string* error) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  store->path_ = path;
  store->toolReadOnly_ = true;
  store->options_.keepLastGoodCopy = false;
  std::string why;
  if (!BoundedFile::Check(path, BoundedFile::PREFERENCES_MAX_BYTES, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  if (!store->OpenDatabase(true, &why)) {
    if (error) *error = why;
    if (!store->db_) return nullptr;
    store->status_.damaged = true;
    store->status_.openReport = "Preferences in " + path + " are damaged (" + why + ")";
    return store;
  }
  // A damaged file is still returned, flagged in the status, so the caller can look at what
  // remains; nothing is moved or repaired in this mode.
  if (!store->Check(&why)) {
    store->status_.damaged = true;
    store->status_.openReport = "Preferences in " + path + " are damaged (" + why + ")";
  }
  return store;
}

bool PrefStore::OpenDatabase(bool readOnly, std::string* error) {
  // FULLMUTEX lets SQLite serialise calls on this connection; the store's own maps and flags have
  // no lock here.
  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
  const char* vfs = IsMemory(path_) ? nullptr : StorageFaults::VfsName();
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, vfs);
  if (rc != SQLITE_OK) {
    if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open preference store";
    // SQLite usually returns a handle even when opening fails, and it must be closed after its
    // message has been copied.
    CloseDatabase();
    return false;
  }
  // Set before the first statement, so that the journal switch and table creation also wait for
  // another program's lock.
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  if (readOnly) return true;
  // WAL: a commit is on disk in the log before the call returns, so killing the
  // process never loses or tears a committed write. A write-protected file keeps
  // its journal mode; its writes then stay in memory.
  int journal = ExecCode("PRAGMA journal_mode=WAL");
  if (IsDamageCode(journal)) {
    if (error) *error = sqlite3_errstr(journal);
    return false;
  }
  // In WAL mode, NORMAL syncs at checkpoints and not at every commit: a power cut may drop the
  // newest commits but leaves the database consistent.
  ExecCode("PRAGMA synchronous=NORMAL");
  // The value column has no declared type, so SQLite keeps each value in the storage class it was
  // bound with. Decode relies on that when it compares the class with the type name.
  int table = ExecCode("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
  if (IsDamageCode(table)) {
    if (error) *error = sqlite3_errstr(table);
    return false;
  }
  // Other failures, such as a read-only file, do not stop the opening; they are recorded as a
  // write problem.
  if (table != SQLITE_OK) NoteFailure(table);
  return true;
}

void PrefStore::CloseDatabase() {
  // Statements go first, because sqlite3_close refuses to close a connection that still has some.
  // Finalizing a null one does nothing.
  for (sqlite3_stmt** st : {&selectStmt_, &upsertStmt_, &deleteStmt_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// SQLite's quick check, then every row decoded. False (with `why`) when the file is
// damaged; rows that merely do not decode are counted in the status.
bool PrefStore::Check(std::string* why) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // quick_check answers with a row, so SQLITE_ROW is the success case here.
    rc = rc == SQLITE_ROW ? SQLITE_OK : rc;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) {
    *why = sqlite3_errmsg(db_);
    // Only damage moves the file aside; a locked or unreadable file is left alone.
    if (IsDamageCode(rc)) return false;
    Log::Error("Preference store: the check at open could not run: " + *why);
    return true;
  }
  if (verdict != "ok") {
    // The check lists every problem on its own line; the first one or two say enough.
    for (char& c : verdict)
      if (c == '\n' || c == '\r') c = ' ';
    // The prefix is 25 characters long, counting the final space. SQLite ends it with a line
    // break, so it matches only after the loop above has turned breaks into spaces.
    if (verdict.rfind("*** in database main *** ", 0) == 0) verdict = verdict.substr(25);
    *why = "quick check: " + verdict.substr(0, 120);
    return false;
  }
  status_.skippedKeys.clear();
  st = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    *why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    // No table at all (a write-protected new file) is not damage.
    return !IsDamageCode(rc);
  }
  // Undecodable rows stay in the file; their keys are collected for the report made by Open.
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    if (!Decode(st)) status_.skippedKeys.push_back(KeyOfRow(st));
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    *why = sqlite3_errstr(rc);
    return !IsDamageCode(rc);
  }
  return true;
}

bool PrefStore::RecoverFromDamage(const std::string& why, std::string* error) {
  // The connection must be closed before its files are renamed, or it would go on using the moved
  // database.
  CloseDatabase();
  std::error_code ec;
  std::string aside = path_ + ".damaged-" + TimeStamp();
  // The stamp has a resolution of one second, so a second damaged file within that second gets
  // "-2", the next "-3", and so on.
  for (int n = 2; fs::exists(aside, ec); ++n) aside = path_ + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    if (error) *error = path_ + " is damaged (" + why + ") and cannot be moved aside: " + ec.message();
    return false;
  }
  // The log moves with its database under the matching name: it may hold commits not yet in the
  // main file, and must not be applied to the replacement. The -shm file is only an index that
  // SQLite rebuilds.
  if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", aside + "-wal", ec);
  fs::remove(path_ + "-shm", ec);
  SyncFolderOf(path_);
  status_.damaged = true;
  status_.movedAsidePath = aside;
  std::string line = "Preferences in " + path_ + " were damaged (" + why + "); moved to " + aside;

  std::string lastGood = LastGoodCopyPath(path_);
  std::string ignored;
  if (options_.keepLastGoodCopy && BoundedFile::Check(lastGood, BoundedFile::PREFERENCES_MAX_BYTES) &&
      CopyFileAtomic(lastGood, path_)) {
    // The copy goes through the same checks as the original before it is accepted.
    if (OpenDatabase(false, &ignored) && Check(&ignored)) {
      status_.restored = true;
      status_.openReport = line + " and restored the last good copy";
      Log::Error(status_.openReport);
      return true;
    }
    // The rejected copy and its side files are deleted, so that the open below creates an empty
    // database.
    CloseDatabase();
    fs::remove(path_, ec);
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    line += "; the last good copy is damaged too";
  } else {
    line += "; there is no last good copy";
  }
  status_.openReport = line + "; starting with empty preferences";
  Log::Error(status_.openReport);
  // The check of a rejected copy may have filled this list, which would not describe the empty
  // store.
  status_.skippedKeys.clear();
  if (!OpenDatabase(false, error)) return false;
  return true;
}

// Copies the store with SQLite's online backup into a temporary file renamed over
// the last good copy, so that a failure here never spoils the copy already there.
void PrefStore::MakeLastGoodCopy() {
  // Skipped while values wait in memory, since the file is then behind the store, and inside a
  // transaction, whose changes are not committed.
  if (!options_.keepLastGoodCopy || !db_ || InMemoryOnly() || transactionDepth_ > 0) return;
  std::string why;
  sqlite3_stmt* st = nullptr;
  std::string verdict;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
      sqlite3_column_text(st, 0))
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  // The verdict is also empty when the check could not run, and then the old copy is kept as well.
  if (verdict != "ok") {
    Log::Error("Preference store: the check before the last good copy failed; the old copy is kept");
    return;
  }
  std::string target = LastGoodCopyPath(path_);
  std::string tmp = target + ".tmp";
  std::error_code ec;
  fs::remove(tmp, ec);
  sqlite3* dest = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, StorageFaults::VfsName());
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(dest, options_.busyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
    if (backup) {
      // -1 copies all pages in one call. Errors of the backup are recorded on the destination
      // handle, which is why the code is read from dest.
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
    rc = sqlite3_errcode(dest);
  }
  // Closed before the rename, so the finished file has no open handle when it takes over the name.
  sqlite3_close(dest);
  if (rc == SQLITE_OK) fs::rename(tmp, target, ec);
  if (rc != SQLITE_OK || ec) {
    fs::remove(tmp, ec);
    Log::Error("Preference store: the last good copy was not refreshed: " +
               std::string(rc != SQLITE_OK ? sqlite3_errstr(rc) : ec.message().c_str()));
    return;
  }
  SyncFolderOf(target);
}

PrefStore::~PrefStore() {
  // Nothing is written at this point; values still waiting in memory are lost, and the log says
  // how many. A caller that wants them kept must call Save first.
  if (InMemoryOnly())
    Log::Error("Preference store: " + std::to_string(status_.pendingWrites) + " value(s) were never saved (" +
               ProblemName(status_.problem) + ")");
  CloseDatabase();
}

// ---------------------------------------------------------------- SQL helpers

bool PrefStore::Exec(const char* sql) { return ExecCode(sql) == SQLITE_OK; }

int PrefStore::ExecCode(const char* sql) {
  if (!db_) return SQLITE_MISUSE;
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    Log::Error(std::string("Preference store: ") + (msg ? msg : sqlite3_errstr(rc)));
    sqlite3_free(msg);
  }
  return rc;
}

// Compiles the statement on first use and then reuses it. Reset and cleared bindings make it start
// afresh, with no value left from the previous call.
sqlite3_stmt* PrefStore::Prepare(sqlite3_stmt*& cache, const char* sql) {
  if (!db_) return nullptr;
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

// Performs one operation: a clear of the table, an upsert when a value is present, or a delete
// when it is not. It opens no transaction itself, so the caller decides what lands together.
int PrefStore::WriteRow(const Op& op) {
  if (op.clearAll) return ExecCode("DELETE FROM prefs");
  sqlite3_stmt* st = nullptr;
  if (op.value) {
    st = Prepare(upsertStmt_,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  } else {
    st = Prepare(deleteStmt_, "DELETE FROM prefs WHERE key = ?1");
  }
  if (!st) return db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE;
  sqlite3_bind_text(st, 1, op.key.data(), static_cast<int>(op.key.size()), SQLITE_TRANSIENT);
  if (op.value) {
    const Entry& e = *op.value;
    // The type names are string literals that outlive the statement, so SQLite need not copy them;
    // key and text values are copied.
    sqlite3_bind_text(st, 2, TypeName(e.type), -1, SQLITE_STATIC);
    if (e.type == Type::Int) sqlite3_bind_int64(st, 3, e.intValue);
    if (e.type == Type::Float) sqlite3_bind_double(st, 3, e.floatValue);
    if (e.type == Type::String)
      sqlite3_bind_text(st, 3, e.stringValue.data(), static_cast<int>(e.stringValue.size()), SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  // DONE is the success code of a statement that returns no rows, mapped to OK so callers can test
  // a single value.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs the attempt once plus up to `retries` more times: with 2 retries, at most three tries, each
// subject to the busy time-out. Errors other than a lock end the loop at once, and only the final
// failure is recorded.
bool PrefStore::RetryWhileLocked(const std::function<int()>& attempt, int retries) {
  int rc = attempt();
  for (int i = 0; i < retries && IsLockedCode(rc); ++i) rc = attempt();
  if (rc != SQLITE_OK) NoteFailure(rc);
  return rc == SQLITE_OK;
}

void PrefStore::NoteFailure(int code) {
  int primary = code & 0xff;
  WriteProblem problem = primary == SQLITE_FULL       ? WriteProblem::DiskFull
                         : primary == SQLITE_READONLY ? WriteProblem::ReadOnly
                         : IsLockedCode(code)         ? WriteProblem::Locked
                         : (primary == SQLITE_IOERR && (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC))
                             ? WriteProblem::DiskFull
                             : WriteProblem::Failed;
  // An episode begins when the problem changes from None: three failures in a row add one episode
  // and three failures.
  if (status_.problem == WriteProblem::None) ++status_.episodes;
  status_.problem = problem;
  status_.detail = sqlite3_errstr(code);
  ++status_.failures;
  Log::Error("Preference store: write failed (" + status_.detail + "); kept in memory until the next save point");
}

// Clears the problem only when nothing is waiting in memory, so one good statement cannot hide
// values that are still unsaved.
void PrefStore::NoteSuccess() {
  if (!InMemoryOnly() && !transactionInMemory_) {
    status_.problem = WriteProblem::None;
    status_.detail.clear();
  }
}

// Folds operations into the last state per key. Setting a, clearing, then setting b leaves the
// clear flag and b, which counts as 2 pending writes. A delete is kept as an entry without a
// value, so that it still reaches the file.
void PrefStore::Remember(Op op) {
  if (op.clearAll) {
    pending_.clear();
    pendingClearAll_ = true;
  } else {
    pending_[op.key] = std::move(op.value);
  }
  status_.pendingWrites = pending_.size() + (pendingClearAll_ ? 1 : 0);
}

// ---------------------------------------------------------------- reads and writes

std::optional<std::optional<PrefStore::Entry>> PrefStore::FromMemory(std::string_view key) const {
  // Two levels of optional: an empty outer one means memory knows nothing and the database must be
  // asked; a filled outer with an empty inner one means the key is known to be absent.
  if (transactionInMemory_) {
    // Newest first, so the last operation on a key wins. After set a, clear, set b, a lookup of a
    // meets the clear and finds the key absent.
    for (auto it = transactionOps_.rbegin(); it != transactionOps_.rend(); ++it) {
      if (it->clearAll) return std::optional<Entry>();
      if (it->key == key) return it->value;
    }
  }
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  // After a pending clear, rows still in the file are stale and must not show through.
  if (pendingClearAll_) return std::optional<Entry>();
  return std::nullopt;
}

std::optional<PrefStore::Entry> PrefStore::Read(std::string_view key) {
  if (auto memory = FromMemory(key)) return *memory;
  sqlite3_stmt* st = Prepare(selectStmt_, "SELECT key, type, value FROM prefs WHERE key = ?1");
  if (!st) return std::nullopt;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Entry> out;
  if (sqlite3_step(st) == SQLITE_ROW) out = Decode(st);
  // Resetting ends the read, which would otherwise hold a snapshot open and keep the log from
  // being fully recycled.
  sqlite3_reset(st);
  return out;
}

// Routes one change to the open transaction, the database or memory. True means the store accepted
// it, not that it is on disk; status_ shows whether values are waiting.
bool PrefStore::Change(Op op) {
  if (toolReadOnly_) return false;
  if (transactionDepth_ > 0) {
    if (!transactionInMemory_) {
      int rc = WriteRow(op);
      if (rc != SQLITE_OK) {
        NoteFailure(rc);
        transactionInMemory_ = true;
      }
    }
    // Recorded even when the row was written: if A and B succeed and C fails, the commit rolls
    // back the SQL and needs all three to replay.
    transactionOps_.push_back(std::move(op));
    return true;
  }
  // Once writes fail, later ones wait in memory for the next save point: the game
  // must not stall on a locked file at every write, and the order of writes holds.
  if (InMemoryOnly()) {
    Remember(std::move(op));
    return true;
  }
  if (RetryWhileLocked([&] { return WriteRow(op); }, options_.busyRetries)) {
    NoteSuccess();
    StorageSync::Changed();
  } else {
    Remember(std::move(op));
  }
  return true;
}

// A missing key and a value of another type both give the default; a stored float is not converted
// to int. The other getters work alike.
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
  Entry e;
  e.key = std::string(key);
  e.type = Type::Int;
  e.intValue = value;
  // Braced initialisers run left to right, so the key is copied before the entry is moved.
  return Change(Op{e.key, std::move(e)});
}

bool PrefStore::SetFloat(std::string_view key, float value) {
  Entry e;
  e.key = std::string(key);
  e.type = Type::Float;
  e.floatValue = value;  // a float widens to double exactly, so it reads back bit for bit
  return Change(Op{e.key, std::move(e)});
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  Entry e;
  e.key = std::string(key);
  e.type = Type::String;
  e.stringValue = std::string(value);
  return Change(Op{e.key, std::move(e)});
}

bool PrefStore::HasKey(std::string_view key) { return Read(key).has_value(); }

bool PrefStore::DeleteKey(std::string_view key) { return Change(Op{std::string(key), std::nullopt}); }

bool PrefStore::DeleteAll() { return Change(Op{"", std::nullopt, true}); }

bool PrefStore::Save() {
  // Nothing can be waiting in a read-only store, as Change refuses every operation.
  if (toolReadOnly_) return true;
  // Inside a transaction a save point does nothing; the result tells only whether values are
  // waiting in memory.
  if (transactionDepth_ > 0) return !InMemoryOnly();
  if (InMemoryOnly()) {
    // One wait of the busy time-out: a save point must not stall the game for long.
    bool landed = RetryWhileLocked([this] {
      // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up before any
      // row is written.
      int rc = ExecCode("BEGIN IMMEDIATE");
      if (rc != SQLITE_OK) return rc;
      // The clear must run before the pending rows, which were all set or deleted after it.
      if (pendingClearAll_) rc = WriteRow(Op{"", std::nullopt, true});
      for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it)
        rc = WriteRow(Op{it->first, it->second});
      if (rc == SQLITE_OK) rc = ExecCode("COMMIT");
      // SQLite may already have rolled back by itself after some errors; autocommit is then on
      // again and another ROLLBACK would fail.
      if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) ExecCode("ROLLBACK");
      return rc;
    }, 0);
    // The pending values are untouched on failure, so the next save point tries the whole set
    // again.
    if (!landed) return false;
    pending_.clear();
    pendingClearAll_ = false;
    status_.pendingWrites = 0;
    NoteSuccess();
    Log::Warning("Preference store: the values kept in memory are on disk again");
  }
  MakeLastGoodCopy();
  StorageSync::Changed();
  return true;
}

// Builds the current view in layers: rows of the file, then pending values, then the operations of
// a transaction held in memory. Later layers override earlier ones, and the map returns entries
// sorted by key.
std::vector<PrefStore::Entry> PrefStore::All() {
  std::map<std::string, Entry, std::less<>> all;
  auto apply = [&all](const Op& op) {
    if (op.clearAll) all.clear();
    else if (op.value) all[op.key] = *op.value;
    else all.erase(op.key);
  };
  sqlite3_stmt* st = nullptr;
  if (!pendingClearAll_ && db_ &&
      sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      if (auto e = Decode(st)) all[e->key] = std::move(*e);
  }
  sqlite3_finalize(st);
  for (const auto& [key, value] : pending_) apply(Op{key, value});
  // When the transaction runs in SQL, the query above already sees its changes on the same
  // connection.
  if (transactionInMemory_)
    for (const Op& op : transactionOps_) apply(op);
  std::vector<Entry> out;
  out.reserve(all.size());
  for (auto& [key, e] : all) out.push_back(std::move(e));
  return out;
}

// ---------------------------------------------------------------- transactions

PrefStore::Transaction::Transaction(PrefStore& store) : store_(&store) {
  // The old depth decides: 0 makes this the outermost transaction. Inner ones only count levels
  // and join it.
  outermost_ = store_->transactionDepth_++ == 0;
  if (!outermost_) return;
  open_ = true;
  store_->transactionOps_.clear();
  // If values are already waiting in memory, this transaction must wait behind them to keep the
  // order of writes.
  store_->transactionInMemory_ = store_->InMemoryOnly();
  store_->sqlTransactionOpen_ = false;
  if (store_->transactionInMemory_ || store_->toolReadOnly_) return;
  if (store_->RetryWhileLocked([this] { return store_->ExecCode("BEGIN IMMEDIATE"); }, store_->options_.busyRetries))
    store_->sqlTransactionOpen_ = true;
  else
    store_->transactionInMemory_ = true;
}

PrefStore::Transaction::~Transaction() {
  // Leaving scope without Commit undoes the outermost transaction; after Commit or Rollback,
  // store_ is null and nothing happens.
  if (open_) Rollback();
  else if (store_) --store_->transactionDepth_;
}

bool PrefStore::Transaction::Commit() {
  if (!store_) return false;
  PrefStore& s = *store_;
  bool ok = !s.toolReadOnly_ || s.transactionOps_.empty();
  if (open_) {
    if (s.sqlTransactionOpen_ && !s.transactionInMemory_) {
      int rc = s.ExecCode("COMMIT");
      if (rc != SQLITE_OK) {
        s.NoteFailure(rc);
        s.transactionInMemory_ = true;
      } else {
        StorageSync::Changed();
      }
    }
    if (s.transactionInMemory_) {
      // Nothing of it reached the disk: all of it waits in memory, to land together.
      if (s.db_ && !sqlite3_get_autocommit(s.db_)) s.ExecCode("ROLLBACK");
      // Replayed in their original order on top of what is already pending, so the next Save lands
      // them in one SQL transaction.
      for (Op& op : s.transactionOps_) s.Remember(std::move(op));
    }
    s.transactionOps_.clear();
    s.transactionInMemory_ = false;
    s.sqlTransactionOpen_ = false;
    // Called after the flags are reset, because NoteSuccess does nothing while a transaction is
    // held in memory.
    s.NoteSuccess();
  }
  open_ = false;
  --s.transactionDepth_;
  store_ = nullptr;
  return ok;
}

void PrefStore::Transaction::Rollback() {
  if (!store_) return;
  PrefStore& s = *store_;
  if (open_) {
    // Operations held in memory never reached pending_, so dropping the list is enough for them;
    // only an SQL transaction that is still open needs a ROLLBACK.
    if (s.sqlTransactionOpen_ && s.db_ && !sqlite3_get_autocommit(s.db_)) s.ExecCode("ROLLBACK");
    s.transactionOps_.clear();
    s.transactionInMemory_ = false;
    s.sqlTransactionOpen_ = false;
  }
  open_ = false;
  --s.transactionDepth_;
  store_ = nullptr;
}

// ---------------------------------------------------------------- facade

namespace {
PrefStore* g_store = nullptr;
std::unique_ptr<PrefStore> g_fallback;
}  // namespace

// The pointer is not owned: whoever installs a store must keep it alive, or install null before
// destroying it.
void PlayerPrefs::SetStore(PrefStore* store) { g_store = store; }

PrefStore& PlayerPrefs::Store() {
  if (g_store) return *g_store;
  // Created once and then reused, so values survive between calls but not beyond the process.
  if (!g_fallback) {
    Log::Warning("No preference store installed; using a temporary one in memory");
    g_fallback = PrefStore::Open(":memory:");
  }
  return *g_fallback;
}

}  // namespace engine
