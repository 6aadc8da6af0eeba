#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "tests/engine/net/support/LoopbackListener.h"

namespace testing_support {

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one connection at a time, on its
// own thread, on a free port. Each request gets the current canned answer, or no
// answer at all while `hang` is set (the connection stays open until the client
// gives up or the server stops).
class LoopbackHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // False: no Content-Length, the body simply ends when the connection closes.
    bool contentLength = true;
    // Sent as a Location header when not empty (for redirects).
    std::string location;
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return listener_.port(); }
  // "http://127.0.0.1:<port><path>"
  std::string Url(const std::string& path = "/config.json") const;

  void SetAnswer(Answer answer);
  void SetHang(bool hang) { hang_ = hang; }
  // Requests whose headers arrived.
  int requests() const { return requests_; }
  std::string lastRequestLine() const;

  // Closes the listening socket; later connections are refused.
  void Stop();

 private:
  void Handle(int fd);

  std::atomic<bool> hang_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  Answer answer_;
  std::string lastRequestLine_;
  LoopbackListener listener_{[this](int fd) { Handle(fd); }};  // last: it serves at once
};

}  // namespace testing_support
