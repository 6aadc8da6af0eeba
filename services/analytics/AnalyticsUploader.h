#pragma once

#include "services/analytics/AnalyticsOutbox.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Sends the outbox's rows to their destinations on a thread of its own, over its own
// connection to the outbox file. Each destination with an address gets batches of its
// oldest rows POSTed as {"events":[{"id","name","params","time","session"}, ...]}; any 2xx
// answer acknowledges the whole batch, whose rows are then deleted. Anything else (no
// answer, a time-out, another status) keeps the rows and backs off, doubling up to a cap.
// A row may therefore arrive twice (sent, then the process died before the delete); its
// id lets the receiver drop the copy.
//
// The thread also folds the outbox's log back into the file (the game's own connection
// never waits for the disk), so it runs even when no destination is configured; then it
// sends nothing.
//
// Rows are sent only for destinations the game marks sendable (the service is ready and,
// for attribution and social, the player agreed). Addresses and keys are never logged.
class AnalyticsUploader {
 public:
  struct Endpoint {
    std::string url;  // empty: no destination, its rows stay in the outbox
    std::vector<std::pair<std::string, std::string>> headers;  // may carry a key
  };
  struct Options {
    std::string outboxPath;
    std::array<Endpoint, 3> endpoints;  // by AnalyticsDestination
    int batchSize = 100;
    int timeoutMs = 10000;
    int firstBackoffMs = 1000;
    int maxBackoffMs = 60000;
    // After new rows, wait this long for more before sending (fewer, larger batches).
    int lingerMs = 1000;
    // Looks at the outbox this often even without news (rows written by another run).
    int idleMs = 30000;
  };
  struct Stats {
    int64_t sentRows = 0;
    int64_t batches = 0;
    int64_t failures = 0;
  };

  explicit AnalyticsUploader(Options options);
  // Stops the thread; a transfer in flight is cancelled and its rows stay.
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  static bool HasAnyEndpoint(const Options& options);

  void Start();
  // From the game: may this destination's rows go out now?
  void SetSendable(AnalyticsDestination destination, bool sendable);
  bool IsSendable(AnalyticsDestination destination) const;
  // The device's public address, added as "ip" to analytics rows when they are sent
  // (it is never written to the outbox). Empty: none.
  void SetIpAddress(std::string ip);
  // New rows were written.
  void Wake();
  // Sends what can be sent without waiting for the linger, for at most `waitMs`, then
  // stops the thread. Used when the game quits.
  void Shutdown(int waitMs);

  // One pass on the calling thread, without the thread (tools): every sendable
  // destination until its rows are gone or a send fails. `progress` is told after each
  // batch: rows sent so far.
  struct FlushResult {
    int64_t sent = 0;
    int failedBatches = 0;
    std::string error;  // of the last failure, without any address
  };
  FlushResult FlushNow(const std::function<void(int64_t sent)>& progress = {});

  Stats stats() const;

 private:
  // Sends one batch of `destination`; 1 sent, 0 nothing to send, -1 failed.
  int SendBatch(AnalyticsOutbox& outbox, AnalyticsDestination destination, std::string* error,
                const std::atomic<bool>* cancel);
  std::string BodyOf(const std::vector<OutboxRow>& rows, AnalyticsDestination destination);
  void Run();

  Options options_;
  std::array<std::atomic<bool>, 3> sendable_{};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stop_ = false;
  bool draining_ = false;
  std::string ip_;
  std::atomic<bool> cancel_{false};
  std::atomic<int64_t> sentRows_{0}, batches_{0}, failures_{0};
  std::thread thread_;
};
