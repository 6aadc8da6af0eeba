#include "tests/services/support/AnalyticsReceiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace testing_support {
namespace {

constexpr int kPollMs = 20;

void SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

AnalyticsReceiver::AnalyticsReceiver() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0)
    throw std::runtime_error("bind/listen failed");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

AnalyticsReceiver::~AnalyticsReceiver() { Stop(); }

std::string AnalyticsReceiver::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int AnalyticsReceiver::requestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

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

void AnalyticsReceiver::Stop() {
  if (stop_.exchange(true)) return;
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
}

void AnalyticsReceiver::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Handle(fd);
    ::close(fd);
  }
}

void AnalyticsReceiver::Handle(int fd) {
  std::string data;
  size_t headEnd = std::string::npos;
  size_t want = 0;
  Request req;
  for (;;) {
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + want) break;
    pollfd p{fd, POLLIN, 0};
    if (stop_) return;
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[8192];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;  // the client gave up (or was killed) mid-request
    data.append(buffer, static_cast<size_t>(n));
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
    if (data.size() > (16u << 20)) return;
  }
  req.body = data.substr(headEnd + 4, want);
  req.status = status_;
  bool ok = req.status >= 200 && req.status < 300;
  {
    std::lock_guard lock(mutex_);
    if (ok) {
      auto doc = nlohmann::json::parse(req.body, nullptr, false);
      if (doc.is_object() && doc["events"].is_array())
        for (const auto& e : doc["events"]) {
          if (!e.contains("id") || !e["id"].is_string()) continue;
          events_[e["id"].get<std::string>()] = e.dump();
          ++stored_;
        }
    }
    requests_.push_back(req);
  }
  std::string body = ok ? "{\"ok\":true}" : "{\"error\":\"try later\"}";
  SendAll(fd, "HTTP/1.1 " + std::to_string(req.status) +
                  " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace testing_support
