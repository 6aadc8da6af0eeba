/*
 * Keeps analytics events in a SQLite file until a reader has dealt with them. Open creates
 * whatever tables and triggers are absent, and Add then inserts an event and trims the table in
 * one transaction, or joins the transaction that a Batch has opened. Readers take rows with Oldest
 * and afterwards pass their seq values to Delete or NoteAttempt. Triggers hold the exact row count
 * in the file, while rowsBound_ is a cached upper bound that spares most inserts a query.
 */
#include "services/analytics/AnalyticsOutbox.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/SqlDatabase.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace {

using engine::SqlDatabase;

// Indexed by the enum value, so the order must match AnalyticsDestination. These strings are also
// stored in the destination column: after a rename, Oldest would no longer find the rows already
// written.
constexpr const char* kNames[] = {"analytics", "attribution", "social"};

}  // namespace

const char* DestinationName(AnalyticsDestination destination) {
  return kNames[static_cast<int>(destination)];
}

std::optional<AnalyticsDestination> DestinationFromName(std::string_view name) {
  for (AnalyticsDestination d : kAnalyticsDestinations)
    if (name == DestinationName(d)) return d;
  return std::nullopt;
}

std::string AnalyticsOutbox::NewId() {
  std::random_device device;
  // random_device yields 32 bits per call, so two draws are joined into one 64-bit seed.
  std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
  return IdFrom(generator);
}

std::string AnalyticsOutbox::IdFrom(std::mt19937_64& generator) {
  static const char* kHex = "0123456789abcdef";
  // Each word supplies 16 digits, lowest four bits first: a = 0x1F makes the id start with "f1"
  // followed by fourteen zeros.
  uint64_t a = generator(), b = generator();
  std::string id(32, '0');
  for (int i = 0; i < 16; ++i) {
    id[static_cast<size_t>(i)] = kHex[(a >> (i * 4)) & 0xF];
    id[static_cast<size_t>(16 + i)] = kHex[(b >> (i * 4)) & 0xF];
  }
  return id;
}

std::string AnalyticsOutbox::NowText() {
  using namespace std::chrono;
  auto now = engine::WallClock::Current().Now();
  // The reading is split into whole seconds and a remainder: 1500 ms gives second 1 and ".500".
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buf[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. Zero-padded fields of
  // fixed width make the texts sort in time order.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms % 1000));
  return buf;
}

std::unique_ptr<AnalyticsOutbox> AnalyticsOutbox::Open(const std::string& path, int maxRows,
                                                       std::string* error) {
  std::unique_ptr<AnalyticsOutbox> outbox(new AnalyticsOutbox());
  outbox->path_ = path;
  // Seeded per opening from the system's entropy, so two processes (or a process and
  // its fork) never share a sequence of ids.
  std::random_device device;
  outbox->ids_.seed((static_cast<uint64_t>(device()) << 32) ^ device());
  // Zero or a negative limit selects the default instead of an outbox that holds nothing.
  outbox->maxRows_ = maxRows > 0 ? maxRows : DEFAULT_MAX_ROWS;
  outbox->db_ = SqlDatabase::Open(path, SqlDatabase::Mode::ReadWrite, error);
  if (!outbox->db_) return nullptr;
  if (!outbox->CreateSchema()) {
    if (error) *error = outbox->db_->LastError();
    return nullptr;
  }
  // Starts the cached bound from the stored counter, so opening a large file needs no table scan.
  auto st = outbox->db_->Prepare("SELECT value FROM counters WHERE name = 'rows'");
  outbox->rowsBound_ = st.Step() ? st.Int(0) : 0;
  return outbox;
}

std::unique_ptr<AnalyticsOutbox> AnalyticsOutbox::OpenReadOnly(const std::string& path,
                                                               std::string* error) {
  // Only the path and the connection are set up here: the schema is not created, ids_ is not
  // seeded and rowsBound_ stays 0, so the object serves the reading methods.
  std::unique_ptr<AnalyticsOutbox> outbox(new AnalyticsOutbox());
  outbox->path_ = path;
  outbox->db_ = SqlDatabase::Open(path, SqlDatabase::Mode::ReadOnly, error);
  if (!outbox->db_) return nullptr;
  // A file without our tables is not an outbox.
  auto st = outbox->db_->Prepare(
      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('events', 'counters')");
  if (!st.Step() || st.Int(0) != 2) {
    if (error) *error = "not an analytics outbox";
    return nullptr;
  }
  return outbox;
}

// Defined here because the header only forward-declares SqlDatabase, and unique_ptr needs the
// complete type to delete it.
AnalyticsOutbox::~AnalyticsOutbox() = default;

// Runs at each read-write opening, so every statement leaves existing tables, counters and
// triggers as they are. AUTOINCREMENT never hands out a seq again, so a reader holding the seq of
// a deleted row cannot delete a newer event by mistake.
bool AnalyticsOutbox::CreateSchema() {
  // The row count is kept by triggers, so the bound is checked without counting the table
  // and stays right whichever connection inserts or deletes.
  return db_->Exec(
      "CREATE TABLE IF NOT EXISTS events ("
      " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
      " id TEXT NOT NULL UNIQUE,"
      " destination TEXT NOT NULL,"
      " name TEXT NOT NULL,"
      " params TEXT NOT NULL,"
      " time TEXT NOT NULL,"
      " session INTEGER NOT NULL,"
      " attempts INTEGER NOT NULL DEFAULT 0);"
      "CREATE INDEX IF NOT EXISTS events_by_destination ON events (destination, seq);"
      "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
      "INSERT OR IGNORE INTO counters (name, value) VALUES ('rows', (SELECT COUNT(*) FROM events));"
      "INSERT OR IGNORE INTO counters (name, value) VALUES ('dropped', 0);"
      "CREATE TRIGGER IF NOT EXISTS events_added AFTER INSERT ON events BEGIN"
      " UPDATE counters SET value = value + 1 WHERE name = 'rows'; END;"
      "CREATE TRIGGER IF NOT EXISTS events_removed AFTER DELETE ON events BEGIN"
      " UPDATE counters SET value = value - 1 WHERE name = 'rows'; END;");
}

// Neither opens a transaction nor trims; Add takes care of both. The time is that of the
// insertion, not of the sending, and a repeated id fails on the UNIQUE constraint.
bool AnalyticsOutbox::Insert(AnalyticsDestination destination, std::string_view name,
                             std::string_view params, const std::string& id) {
  return db_->Prepare(
                "INSERT INTO events (id, destination, name, params, time, session)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
      .Bind(1, id)
      .Bind(2, std::string_view(DestinationName(destination)))
      .Bind(3, name)
      .Bind(4, params)
      .Bind(5, NowText())
      .Bind(6, session_)
      .Run();
}

// Must run once after each successful insert, inside the same transaction. With a limit of 10000
// and a bound of 10000, the next insert makes it 10001 and the counter is read; if another
// connection had deleted 400 rows, the bound drops to 9601 and the next 399 inserts skip the
// query.
void AnalyticsOutbox::Trim() {
  // Other connections only delete, so the count this one saw plus what it added since is
  // an upper bound: the exact count is read only when that bound reaches the limit.
  if (++rowsBound_ <= maxRows_) return;
  int64_t rows = 0;
  {
    // The block ends this statement before the DELETE below runs.
    auto st = db_->Prepare("SELECT value FROM counters WHERE name = 'rows'");
    if (!st.Step()) return;
    rows = st.Int(0);
  }
  rowsBound_ = rows;
  if (rows <= maxRows_) return;
  // With 10003 rows and a limit of 10000, the three lowest seq values go, whatever their
  // destination.
  int64_t excess = rows - maxRows_;
  if (!db_->Prepare("DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?1)")
           .Bind(1, excess)
           .Run())
    return;
  // Read before the next statement, which would replace the change count. The counter update
  // shares the transaction of the deletion, so both are kept or undone together.
  int64_t dropped = db_->Changes();
  rowsBound_ = rows - dropped;
  db_->Prepare("UPDATE counters SET value = value + ?1 WHERE name = 'dropped'").Bind(1, dropped).Run();
  // One warning per object, since a full outbox would otherwise log on each event.
  if (!warnedFull_) {
    warnedFull_ = true;
    engine::Log::Warning("Analytics outbox is full: the oldest events are dropped");
  }
}

std::string AnalyticsOutbox::Add(AnalyticsDestination destination, std::string_view name,
                                 std::string_view paramsJson) {
  if (!db_) return {};
  std::string id = IdFrom(ids_);
  // SQLite does not nest transactions, so inside a batch the insert joins the open one. The event
  // becomes durable only when the outermost Batch commits, which is after this id was returned.
  if (batchOpen_) {
    if (!Insert(destination, name, paramsJson, id)) return {};
    Trim();
    return id;
  }
  SqlDatabase::Transaction tx(*db_);
  bool ok = tx.open() && Insert(destination, name, paramsJson, id);
  if (ok) Trim();
  if (!ok || !tx.Commit()) {
    engine::Log::Error("Analytics outbox: cannot write the event " + std::string(name) + " (" +
                       db_->LastError() + ")");
    return {};
  }
  return id;
}

namespace {

// Reads columns by position, so the SELECT lists in Oldest and All must keep this order.
OutboxRow ReadRow(const SqlDatabase::Statement& st) {
  OutboxRow r;
  r.seq = st.Int(0);
  r.id = st.Text(1);
  // An unknown name reads as Analytics. This can matter only for All, because Oldest filters by a
  // known name.
  r.destination = DestinationFromName(st.Text(2)).value_or(AnalyticsDestination::Analytics);
  r.name = st.Text(3);
  r.params = st.Text(4);
  r.time = st.Text(5);
  r.session = st.Int(6);
  r.attempts = static_cast<int>(st.Int(7));
  return r;
}

}  // namespace

// The index on (destination, seq) delivers these rows already in order. They stay in the table, so
// a second call returns the same ones until Delete removes them.
std::vector<OutboxRow> AnalyticsOutbox::Oldest(AnalyticsDestination destination, int limit) {
  std::vector<OutboxRow> rows;
  auto st = db_->Prepare(
      "SELECT seq, id, destination, name, params, time, session, attempts FROM events"
      " WHERE destination = ?1 ORDER BY seq LIMIT ?2");
  st.Bind(1, std::string_view(DestinationName(destination))).Bind(2, limit);
  while (st.Step()) rows.push_back(ReadRow(st));
  return rows;
}

std::vector<OutboxRow> AnalyticsOutbox::All(int limit) {
  std::vector<OutboxRow> rows;
  auto st = db_->Prepare(
      "SELECT seq, id, destination, name, params, time, session, attempts FROM events"
      " ORDER BY seq LIMIT ?1");
  st.Bind(1, limit);
  while (st.Step()) rows.push_back(ReadRow(st));
  return rows;
}

// All or nothing: a failing statement or commit reports 0. A seq that Trim already removed adds
// nothing, so three values of which one is gone return 2.
int AnalyticsOutbox::Delete(const std::vector<int64_t>& seqs) {
  if (seqs.empty()) return 0;
  SqlDatabase::Transaction tx(*db_);
  int removed = 0;
  for (int64_t seq : seqs) {
    if (!db_->Prepare("DELETE FROM events WHERE seq = ?1").Bind(1, seq).Run()) return 0;
    removed += db_->Changes();
  }
  return tx.Commit() ? removed : 0;
}

void AnalyticsOutbox::NoteAttempt(const std::vector<int64_t>& seqs) {
  if (seqs.empty()) return;
  SqlDatabase::Transaction tx(*db_);
  for (int64_t seq : seqs)
    db_->Prepare("UPDATE events SET attempts = attempts + 1 WHERE seq = ?1").Bind(1, seq).Run();
  tx.Commit();
}

// The counter row is created at 0 on first use, so the first session is 1. Incrementing and
// reading in one transaction keeps two processes from getting the same number.
int64_t AnalyticsOutbox::BeginSession() {
  SqlDatabase::Transaction tx(*db_);
  db_->Exec("INSERT OR IGNORE INTO counters (name, value) VALUES ('sessions', 0)");
  db_->Exec("UPDATE counters SET value = value + 1 WHERE name = 'sessions'");
  int64_t n = 0;
  {
    auto st = db_->Prepare("SELECT value FROM counters WHERE name = 'sessions'");
    if (st.Step()) n = st.Int(0);
  }
  tx.Commit();
  session_ = n;
  return n;
}

// The setting applies to this connection alone; the log keeps growing until some other connection
// checkpoints it.
void AnalyticsOutbox::LeaveCheckpointsToOthers() { db_->Exec("PRAGMA wal_autocheckpoint=0"); }

void AnalyticsOutbox::Checkpoint() { db_->Exec("PRAGMA wal_checkpoint(PASSIVE)"); }

int64_t AnalyticsOutbox::Count() {
  auto st = db_->Prepare("SELECT COUNT(*) FROM events");
  return st.Step() ? st.Int(0) : 0;
}

int64_t AnalyticsOutbox::Count(AnalyticsDestination destination) {
  auto st = db_->Prepare("SELECT COUNT(*) FROM events WHERE destination = ?1");
  st.Bind(1, std::string_view(DestinationName(destination)));
  return st.Step() ? st.Int(0) : 0;
}

int64_t AnalyticsOutbox::Dropped() {
  auto st = db_->Prepare("SELECT value FROM counters WHERE name = 'dropped'");
  return st.Step() ? st.Int(0) : 0;
}

// Batches may nest: only the one that finds the depth at 0 begins a transaction, and the inner
// ones just count. If BEGIN fails, batchOpen_ stays false and Add falls back to one transaction
// per event. The outbox must outlive the batch, which keeps a plain pointer to it.
AnalyticsOutbox::Batch::Batch(AnalyticsOutbox& outbox) : outbox_(&outbox) {
  outermost_ = outbox_->batchDepth_++ == 0;
  if (outermost_ && outbox_->db_) outbox_->batchOpen_ = outbox_->db_->Exec("BEGIN IMMEDIATE");
}

AnalyticsOutbox::Batch::~Batch() {
  --outbox_->batchDepth_;
  if (!outermost_ || !outbox_->batchOpen_) return;
  outbox_->batchOpen_ = false;
  // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail, so it is
  // rolled back and the events of the batch are given up.
  if (!outbox_->db_->Exec("COMMIT")) {
    engine::Log::Error("Analytics outbox: a batch of events could not be written");
    outbox_->db_->Exec("ROLLBACK");
  }
}
