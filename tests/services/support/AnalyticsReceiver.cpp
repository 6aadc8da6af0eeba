/*
 * Receives analytics batches over HTTP, answers with the status chosen by the test and keeps what
 * arrived for later checks. The listener calls Handle with each connection on its serving thread,
 * while the test reads through the accessors, so the containers and the counter are shared under
 * one mutex. Requests are kept whatever their status; events are kept only from batches answered
 * with 2xx.
 */
#include "tests/services/support/AnalyticsReceiver.h"

#include <sys/socket.h>

#include <cctype>
#include <nlohmann/json.hpp>

namespace testing_support {
namespace {

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, so the character goes through unsigned char
  // first.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

AnalyticsReceiver::AnalyticsReceiver() = default;

// The listener's callback works on this object's containers, so serving is stopped before they are
// destroyed.
AnalyticsReceiver::~AnalyticsReceiver() { Stop(); }

std::string AnalyticsReceiver::Url(const std::string& path) const { return listener_.Url(path); }

int AnalyticsReceiver::requestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

// Returns a copy made under the lock, so the caller can walk through it while further requests
// arrive.
std::vector<AnalyticsReceiver::Request> AnalyticsReceiver::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::set<std::string> AnalyticsReceiver::ids() const {
  std::lock_guard lock(mutex_);
  std::set<std::string> out;
  for (const auto& [id, e] : events_) out.insert(id);
  return out;
}

int AnalyticsReceiver::storedEvents() const {
  std::lock_guard lock(mutex_);
  return stored_;
}

std::map<std::string, std::string> AnalyticsReceiver::eventsById() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void AnalyticsReceiver::Stop() { listener_.Stop(); }

// Reads one request, records it and answers it. A connection that ends early, or is open when the
// listener stops, leaves no record.
void AnalyticsReceiver::Handle(int fd) {
  std::string data;
  size_t headEnd = std::string::npos;
  size_t want = 0;
  Request req;
  for (;;) {
    // Complete when the head, its four-byte separator and the announced body are there: a head of
    // 120 bytes and a body of 50 need 174. Without a Content-Length the body counts as empty.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + want) break;
    if (listener_.stopping()) return;
    if (!listener_.Readable(fd)) continue;
    char buffer[8192];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;  // the client gave up (or was killed) mid-request
    data.append(buffer, static_cast<size_t>(n));
    // Searches all data received so far, so a separator split between two reads is found too.
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      std::string head = data.substr(0, headEnd);
      size_t lineEnd = head.find("\r\n");
      req.line = head.substr(0, lineEnd);
      size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
      while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        std::string h = head.substr(at, end - at);
        size_t colon = h.find(':');
        if (colon != std::string::npos) {
          std::string value = h.substr(colon + 1);
          while (!value.empty() && value.front() == ' ') value.erase(0, 1);
          req.headers[Lower(h.substr(0, colon))] = value;
        }
        at = end + 2;
      }
      if (auto it = req.headers.find("content-length"); it != req.headers.end())
        want = static_cast<size_t>(std::stoul(it->second));
    }
    // Above 16 MiB the connection is dropped without an answer or a record.
    if (data.size() > (16u << 20)) return;
  }
  req.body = data.substr(headEnd + 4, want);
  // Read once, so that the storing, the record and the answer agree even if the test changes the
  // status meanwhile.
  req.status = status_;
  bool ok = req.status >= 200 && req.status < 300;
  {
    std::lock_guard lock(mutex_);
    if (ok) {
      // With exceptions off, malformed text gives a discarded value, which is not an object: the
      // request is still recorded, but without events.
      auto doc = nlohmann::json::parse(req.body, nullptr, false);
      if (doc.is_object() && doc["events"].is_array())
        for (const auto& e : doc["events"]) {
          if (!e.contains("id") || !e["id"].is_string()) continue;
          // The same id sent twice leaves one entry, the later text, but raises the counter by 2.
          events_[e["id"].get<std::string>()] = e.dump();
          ++stored_;
        }
    }
    // Recorded before the answer goes out, so a client that has its answer can rely on the request
    // being counted.
    requests_.push_back(req);
  }
  std::string body = ok ? "{\"ok\":true}" : "{\"error\":\"try later\"}";
  LoopbackListener::SendAll(fd, "HTTP/1.1 " + std::to_string(req.status) +
                  " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace testing_support
