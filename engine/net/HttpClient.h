#pragma once

#include "engine/platform/MainThreadQueue.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

// One request: a GET, or a POST of `body`. Time-outs are in milliseconds; the answer's
// body is cut off (and the request failed) past `maxBytes`. Header values may carry an
// access key: they are sent and never logged.
struct HttpRequest {
  enum class Method { Get, Post };
  std::string url;
  int timeoutMs = 8000;      // the whole transfer, connection included
  int connectTimeoutMs = 0;  // 0: bounded by timeoutMs only
  size_t maxBytes = 1 << 20;
  int maxRedirects = 3;
  Method method = Method::Get;
  std::string body{};
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers{};
};

struct HttpResponse {
  enum class Result {
    Ok,          // transfer done, status 2xx
    HttpStatus,  // transfer done, another status (body kept)
    Timeout,
    TooLarge,
    Refused,  // the address is not one we may fetch (see HttpClient::IsAllowedUrl)
    NetworkError,
    Cancelled,
  };
  Result result = Result::NetworkError;
  long status = 0;
  std::string body;
  // Short reason for logs. Never holds the address, which may carry an access key.
  std::string error;

  bool ok() const { return result == Result::Ok; }
};

// One word per result, for logs (the same for both transports).
inline const char* ToString(HttpResponse::Result result) {
  using R = HttpResponse::Result;
  switch (result) {
    case R::Ok:
      return "ok";
    case R::HttpStatus:
      return "http-status";
    case R::Timeout:
      return "timeout";
    case R::TooLarge:
      return "too-large";
    case R::Refused:
      return "refused";
    case R::NetworkError:
      return "network-error";
    case R::Cancelled:
      return "cancelled";
  }
  return "?";
}

// HTTP over libcurl. Get runs the transfer on the client's worker thread and
// posts the callback to the main-thread queue, so game code only ever sees results
// on the main thread. Certificates are always checked; plain http is refused except
// to the loopback host (tests run their own server there). Redirects may only lead
// to https. Destroying the client cancels what is in flight; callbacks of cancelled
// or not yet delivered requests never run.
class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;

  explicit HttpClient(std::shared_ptr<MainThreadQueue> mainThread);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void Get(HttpRequest request, Callback done);
  // Any request (a GET or a POST), on the worker like Get.
  void Send(HttpRequest request, Callback done) { Get(std::move(request), std::move(done)); }

  // Same transfer on the calling thread, for tools and command-line commands.
  static HttpResponse GetBlocking(const HttpRequest& request);
  // Any request on the calling thread (a worker of the caller's own); setting `cancel`
  // from another thread ends the transfer as Cancelled.
  static HttpResponse SendBlocking(const HttpRequest& request,
                                   const std::atomic<bool>* cancel = nullptr);

  // https to any host, or http to 127.0.0.1, localhost or [::1].
  static bool IsAllowedUrl(std::string_view url);

 private:
  struct Shared;
  void EnsureWorker();

  std::shared_ptr<MainThreadQueue> mainThread_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace engine
