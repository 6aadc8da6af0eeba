#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

// The socket side of the tests' small HTTP servers: a listening socket on 127.0.0.1 at a
// free port and a thread that takes one connection at a time, hands it to `handle` and
// closes it afterwards. Handlers wait on their connection with `Readable`, which gives up
// as soon as the listener stops.
class LoopbackListener {
 public:
  explicit LoopbackListener(std::function<void(int fd)> handle, int backlog = 8);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port><path>"
  std::string Url(const std::string& path) const;
  bool stopping() const { return stop_; }
  // Waits a short while for bytes on `fd`: true when there are some to read.
  bool Readable(int fd) const;
  // Closes the listening socket after the connection in hand; later ones are refused.
  void Stop();

  // Sends every byte, or stops quietly when the client went away.
  static void SendAll(int fd, const std::string& bytes);

 private:
  void Serve();

  std::function<void(int)> handle_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testing_support
