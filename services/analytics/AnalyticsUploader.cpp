/*
 * Moves rows from the outbox file to HTTP endpoints. Run loops on the worker thread: each pass
 * sends at most one batch per destination through SendBatch, checkpoints the log, then sleeps
 * until new rows, a retry time or the idle limit. FlushNow drives the same SendBatch on the
 * caller's thread. mutex_ guards woken_, stop_, draining_ and ip_, while the sendable flags, the
 * cancel flag and the totals are atomics. wake_ serves both directions: it rouses the worker, and
 * it tells Shutdown that draining has ended.
 */
#include "services/analytics/AnalyticsUploader.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

AnalyticsUploader::AnalyticsUploader(Options options) : options_(std::move(options)) {
  // Nothing is sent until SetSendable allows it, and that includes FlushNow.
  for (auto& s : sendable_) s = false;
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    // Set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Aborts a transfer in flight, so the join need not wait for its time-out. stop_ is already set
  // by then, so the worker leaves after the pass instead of retrying.
  cancel_ = true;
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool AnalyticsUploader::HasAnyEndpoint(const Options& options) {
  return std::any_of(options.endpoints.begin(), options.endpoints.end(),
                     [](const Endpoint& e) { return !e.url.empty(); });
}

void AnalyticsUploader::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void AnalyticsUploader::SetSendable(AnalyticsDestination destination, bool sendable) {
  // exchange returns the former value, so repeating the same setting does not wake the worker.
  bool before = sendable_[static_cast<size_t>(destination)].exchange(sendable);
  if (sendable && !before) Wake();
}

bool AnalyticsUploader::IsSendable(AnalyticsDestination destination) const {
  return sendable_[static_cast<size_t>(destination)];
}

void AnalyticsUploader::SetIpAddress(std::string ip) {
  std::lock_guard lock(mutex_);
  ip_ = std::move(ip);
}

void AnalyticsUploader::Wake() {
  {
    std::lock_guard lock(mutex_);
    // The flag outlasts the notification: a call made while the worker is sending is seen before
    // its next sleep.
    woken_ = true;
  }
  wake_.notify_all();
}

AnalyticsUploader::Stats AnalyticsUploader::stats() const {
  return {sentRows_.load(), batches_.load(), failures_.load()};
}

std::string AnalyticsUploader::BodyOf(const std::vector<OutboxRow>& rows,
                                      AnalyticsDestination destination) {
  std::string ip;
  if (destination == AnalyticsDestination::Analytics) {
    std::lock_guard lock(mutex_);
    ip = ip_;
  }
  nlohmann::json events = nlohmann::json::array();
  for (const OutboxRow& r : rows) {
    // Parsing without exceptions gives a discarded value for bad text, which then becomes an empty
    // object. The event still goes out with its id and name instead of blocking the rows behind
    // it.
    nlohmann::json params = nlohmann::json::parse(r.params, nullptr, false);
    if (!params.is_object()) params = nlohmann::json::object();
    if (!ip.empty()) params["ip"] = ip;
    events.push_back({{"id", r.id},
                      {"name", r.name},
                      {"params", std::move(params)},
                      {"time", r.time},
                      {"session", r.session}});
  }
  // By default dump throws on invalid UTF-8; the replace handler substitutes such bytes, so one
  // bad string cannot stop the batch.
  return nlohmann::json{{"events", std::move(events)}}.dump(-1, ' ', false,
                                                             nlohmann::json::error_handler_t::replace);
}

int AnalyticsUploader::SendBatch(AnalyticsOutbox& outbox, AnalyticsDestination destination,
                                 std::string* error, const std::atomic<bool>* cancel) {
  const Endpoint& endpoint = options_.endpoints[static_cast<size_t>(destination)];
  std::vector<OutboxRow> rows = outbox.Oldest(destination, std::max(1, options_.batchSize));
  if (rows.empty()) return 0;
  engine::HttpRequest request;
  request.url = endpoint.url;
  request.method = engine::HttpRequest::Method::Post;
  request.body = BodyOf(rows, destination);
  request.headers = endpoint.headers;
  request.timeoutMs = options_.timeoutMs;
  request.maxBytes = 64 * 1024;  // the answer is only looked at for its status
  // No redirect is followed, so the events and headers go to the configured address alone.
  request.maxRedirects = 0;
  engine::HttpResponse response = engine::HttpClient::SendBlocking(request, cancel);
  std::vector<int64_t> seqs;
  seqs.reserve(rows.size());
  for (const OutboxRow& r : rows) seqs.push_back(r.seq);
  // Any 2xx status acknowledges the batch, whatever the body says.
  bool acknowledged = response.status >= 200 && response.status < 300 &&
                      (response.result == engine::HttpResponse::Result::Ok ||
                       response.result == engine::HttpResponse::Result::TooLarge);
  // TooLarge is accepted because the status is already known when the body exceeds the limit: a
  // 200 with an oversized body deletes the rows, a 500 keeps them.
  if (!acknowledged) {
    if (error) *error = response.error;
    // A cancelled transfer says nothing about the rows, so their attempt count is left alone,
    // though failures_ still rises.
    if (response.result != engine::HttpResponse::Result::Cancelled) outbox.NoteAttempt(seqs);
    ++failures_;
    return -1;
  }
  outbox.Delete(seqs);
  sentRows_ += static_cast<int64_t>(rows.size());
  ++batches_;
  return 1;
}

AnalyticsUploader::FlushResult AnalyticsUploader::FlushNow(
    const std::function<void(int64_t)>& progress) {
  FlushResult result;
  std::string openError;
  auto outbox = AnalyticsOutbox::Open(options_.outboxPath, AnalyticsOutbox::DEFAULT_MAX_ROWS, &openError);
  if (!outbox) {
    result.error = "cannot open the outbox";
    return result;
  }
  for (AnalyticsDestination d : kAnalyticsDestinations) {
    if (options_.endpoints[static_cast<size_t>(d)].url.empty() || !IsSendable(d)) continue;
    // sentRows_ runs across destinations, so the difference gives this one's share. For 250 rows
    // in batches of 100 from the first destination, progress hears 100, 200 and 250, and a fourth
    // SendBatch returns 0 and ends the loop.
    int64_t before = sentRows_;
    for (;;) {
      int r = SendBatch(*outbox, d, &result.error, nullptr);
      if (r < 0) ++result.failedBatches;
      if (r <= 0) break;
      if (progress) progress(result.sent + (sentRows_ - before));
    }
    result.sent += sentRows_ - before;
  }
  return result;
}

void AnalyticsUploader::Shutdown(int waitMs) {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // draining_ makes Run skip the linger and the retry delays. woken_ is needed as well, because
    // the idle wait in Run does not test draining_.
    draining_ = true;
    woken_ = true;
  }
  wake_.notify_all();
  auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
  {
    std::unique_lock lock(mutex_);
    // The thread clears draining_ once it has nothing more to send (or a send failed).
    wake_.wait_until(lock, deadline, [&] { return !draining_; });
    stop_ = true;
  }
  cancel_ = true;
  wake_.notify_all();
  thread_.join();
}

void AnalyticsUploader::Run() {
  std::string error;
  auto outbox = AnalyticsOutbox::Open(options_.outboxPath, AnalyticsOutbox::DEFAULT_MAX_ROWS, &error);
  if (!outbox) {
    engine::Log::Error("Analytics uploader: cannot open the outbox");
    return;
  }
  // Default time points lie at the clock's epoch, so no destination is held back on the first
  // pass. A backoff of 0 means that the last send did not fail.
  std::array<Clock::time_point, 3> retryAt{};
  std::array<int, 3> backoff{};
  bool first = true;
  for (;;) {
    bool draining = false;
    {
      std::unique_lock lock(mutex_);
      if (stop_) return;
      draining = draining_;
      // Lingers only after a wake-up, not after an idle time-out or between consecutive batches.
      // Further Wake calls do not cut the wait short; stopping or draining does.
      if (!first && !draining && options_.lingerMs > 0 && woken_) {
        // Let the rest of a burst of events arrive, then send them together.
        wake_.wait_for(lock, std::chrono::milliseconds(options_.lingerMs), [&] { return stop_ || draining_; });
        if (stop_) return;
        draining = draining_;
      }
      // Cleared before the outbox is read, so a Wake during the sends sets it again and the next
      // sleep ends at once.
      woken_ = false;
    }
    first = false;
    bool more = false, failed = false;
    auto now = Clock::now();
    for (AnalyticsDestination d : kAnalyticsDestinations) {
      size_t i = static_cast<size_t>(d);
      if (options_.endpoints[i].url.empty() || !IsSendable(d)) continue;
      if (!draining && now < retryAt[i]) continue;
      int r = SendBatch(*outbox, d, &error, &cancel_);
      if (r > 0) {
        backoff[i] = 0;
        more = true;
      } else if (r < 0) {
        failed = true;
        // With the default options the delays run 1000, 2000, 4000, 8000, 16000, 32000 and then
        // 60000 ms, where doubling would give 64000.
        backoff[i] = backoff[i] == 0 ? options_.firstBackoffMs
                                     : std::min(backoff[i] * 2, options_.maxBackoffMs);
        // Reads the clock again, since the send itself may have taken up to the time-out.
        retryAt[i] = Clock::now() + std::chrono::milliseconds(backoff[i]);
        engine::Log::Warning(std::string("Analytics: sending to ") + DestinationName(d) +
                             " failed (" + error + "); retrying later");
      }
    }
    // The game's writes leave the log to grow; it is folded back here, off the main thread.
    outbox->Checkpoint();
    std::unique_lock lock(mutex_);
    if (stop_) return;
    // Draining ends when a pass sent nothing or when some send failed; otherwise another pass
    // follows.
    if (draining_ && (!more || failed)) {
      draining_ = false;
      wake_.notify_all();
    }
    if (more) continue;
    auto until = Clock::now() + std::chrono::milliseconds(options_.idleMs);
    for (size_t i = 0; i < retryAt.size(); ++i)
      if (backoff[i] > 0) until = std::min(until, retryAt[i]);
    wake_.wait_until(lock, until, [&] { return stop_ || woken_; });
  }
}
