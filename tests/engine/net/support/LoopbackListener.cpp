/*
 * Accepts loopback connections on a background thread and passes them to a handler one at a time.
 * The constructor binds the socket and starts the thread; Serve then polls, accepts, calls the
 * handler and closes the connection. Stopping works through a shared atomic flag, which short
 * polls let the thread notice.
 */
#include "tests/engine/net/support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {
namespace {
constexpr int kPollMs = 20;
}  // namespace

LoopbackListener::LoopbackListener(std::function<void(int fd)> handle, int backlog) : handle_(std::move(handle)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, backlog) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("bind/listen failed");
  }
  // Port 0 let the system choose, so the real port has to be read back.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackListener::~LoopbackListener() { Stop(); }

std::string LoopbackListener::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackListener::Readable(int fd) const {
  if (stop_) return false;
  pollfd p{fd, POLLIN, 0};
  // A hang-up or error also counts as readable; the handler's recv then reports it.
  return ::poll(&p, 1, kPollMs) > 0;
}

void LoopbackListener::Stop() {
  // Only the first call does the work. The join comes before the close so that Serve never polls a
  // closed descriptor.
  if (stop_.exchange(true)) return;
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
  listenFd_ = -1;
}

void LoopbackListener::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    handle_(fd);
    ::close(fd);
  }
}

void LoopbackListener::SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, and MSG_NOSIGNAL turns a broken connection into an
    // error instead of SIGPIPE.
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace testing_support
