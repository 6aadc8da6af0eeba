#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SqlDatabase;
}

// The outside services an event can be addressed to; each has its own rows.
enum class AnalyticsDestination { Analytics = 0, Attribution = 1, Social = 2 };
constexpr std::array<AnalyticsDestination, 3> kAnalyticsDestinations = {
    AnalyticsDestination::Analytics, AnalyticsDestination::Attribution,
    AnalyticsDestination::Social};
// "analytics", "attribution", "social".
const char* DestinationName(AnalyticsDestination destination);
std::optional<AnalyticsDestination> DestinationFromName(std::string_view name);

// One event waiting for its destination.
struct OutboxRow {
  int64_t seq = 0;  // insertion order
  std::string id;   // unique: the receiver drops what it has already seen
  AnalyticsDestination destination = AnalyticsDestination::Analytics;
  std::string name;
  std::string params;  // a JSON object
  std::string time;    // UTC, ISO 8601 with milliseconds
  int64_t session = 0;
  int attempts = 0;  // failed sends so far
};

// The durable outbox of analytics events: a SQLite file of its own in the player's data
// folder (WAL), one row per event per destination. Add commits before it returns, so an
// event the game sent survives a crash; the uploader deletes rows only after their
// destination acknowledged them. The outbox is bounded: past `maxRows` the oldest rows
// are dropped and counted.
//
// One object per thread: the game writes through its own, the uploader opens another on
// the same file.
class AnalyticsOutbox {
 public:
  static constexpr const char* FILE_NAME = "analytics-outbox.db";
  static constexpr int DEFAULT_MAX_ROWS = 10000;

  // `path` is a file or ":memory:". Null (and `error`) when it cannot be opened.
  static std::unique_ptr<AnalyticsOutbox> Open(const std::string& path,
                                               int maxRows = DEFAULT_MAX_ROWS,
                                               std::string* error = nullptr);
  // An existing outbox for reading (support tools); null when there is none.
  static std::unique_ptr<AnalyticsOutbox> OpenReadOnly(const std::string& path,
                                                       std::string* error = nullptr);
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  // Session number written with the following events.
  void SetSession(int64_t session) { session_ = session; }
  // Counts a new run of the game in the file and makes it the session of what follows.
  int64_t BeginSession();
  int64_t session() const { return session_; }

  // Adds one event (`paramsJson` a JSON object) and returns its id; empty when the
  // write failed (logged).
  std::string Add(AnalyticsDestination destination, std::string_view name,
                  std::string_view paramsJson);

  // The oldest rows of a destination, at most `limit`.
  std::vector<OutboxRow> Oldest(AnalyticsDestination destination, int limit);
  // Every row, oldest first, at most `limit` (tools).
  std::vector<OutboxRow> All(int limit = 1 << 30);
  // Deletes acknowledged rows; returns how many were still there.
  int Delete(const std::vector<int64_t>& seqs);
  // Counts a failed send on these rows.
  void NoteAttempt(const std::vector<int64_t>& seqs);

  // The game's connection leaves the log's checkpoints (which wait for the disk) to the
  // uploader's thread, so a write on the main thread never waits for a flush.
  void LeaveCheckpointsToOthers();
  // Copies the log into the database without waiting for writers.
  void Checkpoint();

  int64_t Count();
  int64_t Count(AnalyticsDestination destination);
  // Events dropped because the outbox was full, over the life of the file.
  int64_t Dropped();
  int maxRows() const { return maxRows_; }
  const std::string& path() const { return path_; }

  // Groups the writes of one frame in one transaction (all land together at the end).
  class Batch {
   public:
    explicit Batch(AnalyticsOutbox& outbox);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    AnalyticsOutbox* outbox_;
    bool outermost_;
  };

  // A new event id: 32 hexadecimal digits.
  static std::string NewId();
  static std::string IdFrom(std::mt19937_64& generator);
  // Now, as the outbox writes times.
  static std::string NowText();

 private:
  AnalyticsOutbox() = default;
  bool CreateSchema();
  void Trim();
  bool Insert(AnalyticsDestination destination, std::string_view name, std::string_view params,
              const std::string& id);

  std::unique_ptr<engine::SqlDatabase> db_;
  std::string path_;
  int maxRows_ = DEFAULT_MAX_ROWS;
  int64_t session_ = 0;
  int batchDepth_ = 0;
  bool batchOpen_ = false;
  bool warnedFull_ = false;
  std::mt19937_64 ids_;
  int64_t rowsBound_ = 0;  // at least the rows in the file
};
