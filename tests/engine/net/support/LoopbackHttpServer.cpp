/*
 * Answers HTTP requests from a test with a canned response. The listener's thread runs Handle for
 * a connection, which collects the headers, records the request line and then sends the answer or
 * keeps silent. Tests change the answer from their own thread, so the answer and request line
 * share a mutex, while the hang flag and the counter are atomics.
 */
#include "tests/engine/net/support/LoopbackHttpServer.h"

#include <sys/socket.h>

namespace testing_support {
namespace {

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() = default;

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

std::string LoopbackHttpServer::Url(const std::string& path) const { return listener_.Url(path); }

void LoopbackHttpServer::SetAnswer(Answer answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

std::string LoopbackHttpServer::lastRequestLine() const {
  std::lock_guard lock(mutex_);
  return lastRequestLine_;
}

void LoopbackHttpServer::Stop() { listener_.Stop(); }

void LoopbackHttpServer::Handle(int fd) {
  std::string request;
  // The headers may come in several pieces, so the whole text is searched again after each read. A
  // request body is not waited for.
  while (!listener_.stopping() && request.find("\r\n\r\n") == std::string::npos) {
    if (!listener_.Readable(fd)) continue;
    char buffer[2048];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
    if (request.size() > 64 * 1024) return;
  }
  if (listener_.stopping()) return;
  ++requests_;
  Answer answer;
  {
    std::lock_guard lock(mutex_);
    lastRequestLine_ = request.substr(0, request.find("\r\n"));
    // Copied so that the lock is not held while sending; a later SetAnswer affects only later
    // requests.
    answer = answer_;
  }
  if (hang_) {
    // Say nothing until the client hangs up or the server stops.
    while (!listener_.stopping()) {
      if (!listener_.Readable(fd)) continue;
      char buffer[256];
      if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
    }
    return;
  }
  // Status 302 gives "HTTP/1.1 302 Found".
  std::string head =
      "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
      "\r\nContent-Type: " + answer.contentType +
      (answer.contentLength ? "\r\nContent-Length: " + std::to_string(answer.body.size()) : "") +
      (answer.location.empty() ? "" : "\r\nLocation: " + answer.location) +
      "\r\nConnection: close\r\n\r\n";
  LoopbackListener::SendAll(fd, head + answer.body);
}

}  // namespace testing_support
