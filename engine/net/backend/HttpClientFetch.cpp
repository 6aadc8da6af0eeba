// HttpClient in the browser: each request (GET or POST) is a fetch() of the page, which never blocks the
// main thread; its answer is posted to the main-thread queue like the native worker's.
//
// The rules of the native client hold: https anywhere, plain http only to the loopback
// host, certificates checked (by the browser), the body capped at maxBytes (the read
// stops at the cap), a time-out over the whole transfer, no address in any error text.
// Redirects are followed by the browser itself (up to its own limit, not maxRedirects);
// an answer that ended anywhere but at https is thrown away as refused, so nothing read
// over plain http after a redirect reaches the game.
#include "engine/net/HttpClient.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace {

using R = HttpResponse::Result;

// Result codes shared with the script below.
constexpr int JS_OK = 0, JS_STATUS = 1, JS_TIMEOUT = 2, JS_TOO_LARGE = 3, JS_REFUSED = 4, JS_NETWORK = 5,
              JS_NO_FETCH = 6;

struct Pending {
  std::weak_ptr<bool> alive;
  std::shared_ptr<MainThreadQueue> queue;
  HttpClient::Callback done;
  size_t maxBytes = 0;
};

std::unordered_map<int, Pending>& InFlight() {
  static std::unordered_map<int, Pending> inFlight;
  return inFlight;
}
int g_nextId = 1;

HttpResponse ToResponse(int code, int status, std::string body, size_t maxBytes) {
  HttpResponse out;
  out.status = status;
  switch (code) {
    case JS_OK:
    case JS_STATUS:
      out.result = status >= 200 && status < 300 ? R::Ok : R::HttpStatus;
      out.body = std::move(body);
      if (out.result == R::HttpStatus) out.error = "HTTP status " + std::to_string(status);
      break;
    case JS_TIMEOUT:
      out.result = R::Timeout;
      out.error = "timed out";
      break;
    case JS_TOO_LARGE:
      out.result = R::TooLarge;
      out.error = "answer larger than " + std::to_string(maxBytes) + " bytes";
      break;
    case JS_REFUSED:
      out.result = R::Refused;
      out.error = "redirect refused: https is required";
      break;
    case JS_NO_FETCH:
      out.result = R::NetworkError;
      out.error = "no fetch in this runtime";
      break;
    default:
      out.result = R::NetworkError;
      out.error = "network error";
      break;
  }
  return out;
}

}  // namespace
}  // namespace engine

extern "C" {

// Called by the script: a buffer for an answer's body, handed back to twinfall_http_done.
EMSCRIPTEN_KEEPALIVE void* twinfall_http_alloc(int size) { return std::malloc(size > 0 ? size : 1); }

// Called by the script once per request that was not cancelled; takes the body buffer.
EMSCRIPTEN_KEEPALIVE void twinfall_http_done(int id, int code, int status, char* body, int length) {
  using namespace engine;
  std::string bytes = body && length > 0 ? std::string(body, static_cast<size_t>(length)) : std::string();
  std::free(body);
  auto it = InFlight().find(id);
  if (it == InFlight().end()) return;
  Pending pending = std::move(it->second);
  InFlight().erase(it);
  if (pending.alive.expired()) return;
  HttpResponse response = ToResponse(code, status, std::move(bytes), pending.maxBytes);
  pending.queue->Post([alive = pending.alive, done = std::move(pending.done), r = std::move(response)]() mutable {
    auto a = alive.lock();
    if (a && *a && done) done(std::move(r));
  });
}

}  // extern "C"

// clang-format off
EM_JS(int, twinfall_url_allowed, (const char* text), {
  let url;
  try { url = new URL(UTF8ToString(text)); } catch (e) { return 0; }
  if (url.protocol === 'https:') return 1;
  const host = url.hostname.toLowerCase();
  return url.protocol === 'http:' && (host === '127.0.0.1' || host === 'localhost' || host === '[::1]') ? 1 : 0;
});

EM_JS(void, twinfall_http_start, (int id, const char* text, int timeoutMs, double maxBytes, int post,
                                  const char* bodyData, int bodyLength, const char* headerJson), {
  const url = UTF8ToString(text);
  const headers = JSON.parse(UTF8ToString(headerJson));
  const body = post ? HEAPU8.slice(bodyData, bodyData + bodyLength) : undefined;
  const finish = (code, status, bytes) => {
    const state = Module.twinfallHttp && Module.twinfallHttp[id];
    if (!state || state.finished) return;
    state.finished = true;
    clearTimeout(state.timer);
    delete Module.twinfallHttp[id];
    if (state.cancelled) return;
    const length = bytes ? bytes.length : 0;
    const ptr = _twinfall_http_alloc(length);
    if (length) HEAPU8.set(bytes, ptr);
    _twinfall_http_done(id, code, status, ptr, length);
  };
  Module.twinfallHttp = Module.twinfallHttp || {};
  if (typeof fetch !== 'function' || typeof AbortController !== 'function') {
    Module.twinfallHttp[id] = {};
    setTimeout(() => finish(6, 0, null), 0);
    return;
  }
  const control = new AbortController();
  const state = { control: control, finished: false, cancelled: false, timedOut: false };
  state.timer = setTimeout(() => { state.timedOut = true; control.abort(); }, Math.max(1, timeoutMs));
  Module.twinfallHttp[id] = state;
  fetch(url, { method: post ? 'POST' : 'GET', headers: headers, body: body, signal: control.signal,
               redirect: 'follow', credentials: 'omit', cache: 'no-store' })
    .then(async (answer) => {
      if (answer.redirected && new URL(answer.url).protocol !== 'https:') {
        control.abort();
        finish(4, 0, null);
        return;
      }
      const declared = Number(answer.headers.get('Content-Length'));
      if (declared > maxBytes) {
        control.abort();
        finish(3, answer.status, null);
        return;
      }
      const reader = answer.body.getReader();
      const chunks = [];
      let total = 0;
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        total += part.value.length;
        if (total > maxBytes) {
          control.abort();
          finish(3, answer.status, null);
          return;
        }
        chunks.push(part.value);
      }
      const bytes = new Uint8Array(total);
      let at = 0;
      for (const c of chunks) { bytes.set(c, at); at += c.length; }
      finish(answer.status >= 200 && answer.status < 300 ? 0 : 1, answer.status, bytes);
    })
    .catch(() => finish(state.timedOut ? 2 : 5, 0, null));
});

EM_JS(void, twinfall_http_cancel, (int id), {
  const state = Module.twinfallHttp && Module.twinfallHttp[id];
  if (!state) return;
  state.cancelled = true;
  if (state.control) state.control.abort();
});
// clang-format on

namespace engine {

// Only the liveness flag is shared here: the browser runs the transfers.
struct HttpClient::Shared {
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread)
    : mainThread_(std::move(mainThread)), shared_(std::make_shared<Shared>()) {}

HttpClient::~HttpClient() {
  *shared_->alive = false;
  for (auto it = InFlight().begin(); it != InFlight().end();) {
    auto owner = it->second.alive.lock();
    if (!owner || owner == shared_->alive) {
      twinfall_http_cancel(it->first);
      it = InFlight().erase(it);
    } else {
      ++it;
    }
  }
}

void HttpClient::EnsureWorker() {}

void HttpClient::Get(HttpRequest request, Callback done) {
  int id = g_nextId++;
  if (!IsAllowedUrl(request.url)) {
    HttpResponse refused;
    refused.result = R::Refused;
    refused.error = "address refused: https is required (plain http only to the loopback host)";
    mainThread_->Post([alive = std::weak_ptr<bool>(shared_->alive), done = std::move(done),
                       r = std::move(refused)]() mutable {
      auto a = alive.lock();
      if (a && *a && done) done(std::move(r));
    });
    return;
  }
  bool post = request.method == HttpRequest::Method::Post;
  nlohmann::json headers = nlohmann::json::object();
  if (post) headers["Content-Type"] = request.contentType;
  for (const auto& [name, value] : request.headers) headers[name] = value;
  std::string headerJson = headers.dump();
  InFlight()[id] = Pending{shared_->alive, mainThread_, std::move(done), request.maxBytes};
  twinfall_http_start(id, request.url.c_str(), request.timeoutMs, static_cast<double>(request.maxBytes), post ? 1 : 0,
                      request.body.data(), static_cast<int>(request.body.size()), headerJson.c_str());
}

HttpResponse HttpClient::GetBlocking(const HttpRequest& request) { return SendBlocking(request, nullptr); }

HttpResponse HttpClient::SendBlocking(const HttpRequest&, const std::atomic<bool>*) {
  // The page's main thread must never wait for the network.
  HttpResponse out;
  out.result = R::NetworkError;
  out.error = "blocking requests are not available in the browser";
  return out;
}

bool HttpClient::IsAllowedUrl(std::string_view url) {
  std::string text(url);
  return twinfall_url_allowed(text.c_str()) != 0;
}

}  // namespace engine
