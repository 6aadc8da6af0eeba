/*
 * Runs the configured check on a worker thread and answers everyone who asked in the meantime. The
 * shared state sits behind one mutex, which is released while checks and callbacks run, so either
 * may call back into this class. The first request starts a cycle and later ones join its waiting
 * list; a cycle that failed leaves `ready` false, so the next request starts a new one.
 */
#include "services/platform/FirebaseInstance.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct State {
  std::mutex mutex;
  std::condition_variable wake;
  bool configured = false;
  FirebaseInstance::Options options;
  std::shared_ptr<engine::MainThreadQueue> answers;
  bool ready = false;
  bool initializing = false;
  bool stop = false;
  std::vector<FirebaseInstance::Callback> waiters;
  std::thread worker;
};

State& S() {
  static State s;
  return s;
}

// Takes the list by value: callers swap it out of the state under the lock first, so no waiter can
// be answered twice.
void Answer(std::vector<FirebaseInstance::Callback> waiters, bool ready,
            const std::shared_ptr<engine::MainThreadQueue>& queue) {
  if (waiters.empty()) return;
  auto run = [waiters = std::move(waiters), ready] {
    for (const auto& w : waiters)
      if (w) w(ready);
  };
  if (queue)
    queue->Post(run);
  else
    run();
}

void RunChecks() {
  State& s = S();
  int delay = 0;
  for (int attempt = 1;; ++attempt) {
    FirebaseInstance::Check check;
    {
      std::unique_lock lock(s.mutex);
      // Waits between attempts, but wakes at once when StopWorker sets `stop`.
      if (delay > 0) s.wake.wait_for(lock, std::chrono::milliseconds(delay), [&] { return s.stop; });
      if (s.stop) return;
      check = s.options.check;
    }
    std::string status;
    bool ok = !check || check(&status);
    std::vector<FirebaseInstance::Callback> waiters;
    std::shared_ptr<engine::MainThreadQueue> queue;
    {
      std::lock_guard lock(s.mutex);
      // A stop that arrived during the check discards its result; the waiters stay in the list for
      // Reset to answer.
      if (s.stop) return;
      bool last = attempt >= std::max(1, s.options.maxAttempts);
      if (!ok) engine::Log::Error("Services could not start: " + status);
      if (!ok && !last) {
        // With the default options the pauses are 500, 1000, 2000, 4000 and 8000 ms between the
        // six attempts. The 30000 ms cap would first apply after an eighth attempt.
        delay = delay == 0 ? s.options.firstRetryMs : std::min(delay * 2, s.options.maxRetryMs);
        continue;
      }
      s.ready = ok;
      s.initializing = false;
      waiters.swap(s.waiters);
      queue = s.answers;
    }
    Answer(std::move(waiters), ok, queue);
    return;
  }
}

// Joining waits for a check in progress to return, since it cannot be interrupted. The flag is
// lowered only after the join; left up, it would end the next worker before its first check.
void StopWorker(State& s) {
  {
    std::lock_guard lock(s.mutex);
    s.stop = true;
  }
  s.wake.notify_all();
  if (s.worker.joinable()) s.worker.join();
  std::lock_guard lock(s.mutex);
  s.stop = false;
}

}  // namespace

void FirebaseInstance::Configure(Options options, std::shared_ptr<engine::MainThreadQueue> answers) {
  // Ends the previous cycle first, so its waiters get their answer through the old queue.
  Reset();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.configured = true;
  s.options = std::move(options);
  s.answers = std::move(answers);
}

void FirebaseInstance::Reset() {
  State& s = S();
  StopWorker(s);
  std::vector<Callback> waiters;
  std::shared_ptr<engine::MainThreadQueue> queue;
  {
    std::lock_guard lock(s.mutex);
    waiters.swap(s.waiters);
    queue = s.answers;
    s.configured = false;
    s.options = {};
    s.answers.reset();
    s.ready = false;
    s.initializing = false;
  }
  Answer(std::move(waiters), false, queue);
}

bool FirebaseInstance::HasInstance() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.ready || !s.configured;
}

bool FirebaseInstance::IsInitializing() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.initializing;
}

void FirebaseInstance::ChecAndTryInit(Callback callback) {
  State& s = S();
  std::unique_lock lock(s.mutex);
  if (s.ready || !s.configured) {
    lock.unlock();
    if (callback) callback(true);
    return;
  }
  s.waiters.push_back(std::move(callback));
  // The cycle under way will answer this callback too.
  if (s.initializing) return;
  s.initializing = true;
  if (s.worker.joinable() && s.worker.get_id() == std::this_thread::get_id()) {
    s.worker.detach();  // a waiter of the last cycle asks again from that cycle's thread
  } else if (s.worker.joinable()) {
    // The previous cycle has ended (it answered its waiters); collect its thread.
    lock.unlock();
    // Joined without the lock because that thread may still be running callbacks that need it.
    // `initializing` is already set, so requests arriving now only queue up.
    s.worker.join();
    lock.lock();
  }
  s.worker = std::thread(RunChecks);
}
