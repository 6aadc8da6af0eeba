#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class MainThreadQueue;
}

// The service bootstrap the analytics wrapper and the anonymous sign-in wait for. Its
// check (the back end's dependency check; here a local one the app installs) runs on a
// worker thread; a failed check is retried with a capped back-off, and after the last
// attempt the waiters are answered "not ready". Every waiter is answered exactly once:
// at once when the bootstrap is already done, else when the check ends. Answers go
// through the main-thread queue when one is configured.
//
// Without Configure there is nothing to wait for: the bootstrap is ready at once.
class FirebaseInstance {
 public:
  using Callback = std::function<void(bool ready)>;
  // True when the services can start; on false `status` names the reason (logged).
  using Check = std::function<bool(std::string* status)>;

  struct Options {
    Check check;
    int maxAttempts = 6;
    int firstRetryMs = 500;
    int maxRetryMs = 30000;
  };

  static void Configure(Options options, std::shared_ptr<engine::MainThreadQueue> answers);
  // Back to the unconfigured state: a running check is stopped and its waiters answered
  // "not ready" (tests, a second game run in one process).
  static void Reset();

  static bool HasInstance();
  static bool IsInitializing();
  static void ChecAndTryInit(Callback callback);
};
