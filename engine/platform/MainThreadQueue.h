#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from other threads (ad network, HTTP) to run on the main thread.
// Post is thread-safe; Drain runs on the main thread at the start of each frame,
// in posting order. Holders on other threads keep it alive through a shared_ptr.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  // Runs what was posted before the call; work posted while draining waits a frame.
  int Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(queue_);
    }
    for (auto& w : batch) w();
    return static_cast<int>(batch.size());
  }
  size_t Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
