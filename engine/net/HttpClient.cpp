/*
 * Sends HTTP requests through libcurl, either on the caller's thread (GetBlocking, SendBlocking)
 * or on one worker thread that the first Get starts. Both ways end in Perform, which checks the
 * address, runs the transfer and turns curl's outcome into an HttpResponse. The worker takes jobs
 * in order from Shared and posts each answer to the main-thread queue, where the callback runs.
 * Destroying the client drops waiting jobs, cancels the running one and joins the worker.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace engine {
namespace {

void GlobalInit() {
  static std::once_flag once;
  // Both ParsedUrl and the client's constructor come through here; whichever is first does the
  // setup, and other threads wait for it to finish.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char above 127 may have, hence the
  // cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Parsed address with its scheme and host; the same parse is handed to curl, so
// what we check is what gets fetched.
struct ParsedUrl {
  CURLU* handle = nullptr;
  bool loopbackHttp = false;
  // Stays false when the address does not parse or has no scheme or host, so failures count as
  // refusals.
  bool allowed = false;

  explicit ParsedUrl(std::string_view url) {
    GlobalInit();
    handle = curl_url();
    if (!handle) return;
    // curl needs a terminated string, which a string_view does not promise.
    std::string text(url);
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      std::string s = Lower(scheme), h = Lower(host);
      // The whole host must match, so a longer name that merely begins with localhost is not
      // loopback. curl returns an IPv6 host with its brackets.
      bool loopbackHost = h == "127.0.0.1" || h == "localhost" || h == "[::1]";
      loopbackHttp = s == "http" && loopbackHost;
      allowed = s == "https" || loopbackHttp;
    }
    curl_free(scheme);
    curl_free(host);
  }
  ~ParsedUrl() { curl_url_cleanup(handle); }
  // The handle has one owner; a copy would free it twice.
  ParsedUrl(const ParsedUrl&) = delete;
  ParsedUrl& operator=(const ParsedUrl&) = delete;
};

// State shared by the callbacks of one transfer. It lives on Perform's stack, which works because
// curl_easy_perform returns only when the transfer is over.
struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // The body arrives in pieces, so the total is checked before each append: with a limit of 1000
  // and 900 bytes held, a piece of 200 stops the transfer. The flag tells this apart from other
  // write errors.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // curl calls this repeatedly during a transfer, and a non-zero result aborts it. Blocking calls
  // may pass no cancel flag.
  return t->cancel && t->cancel->load() ? 1 : 0;
}

HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
  HttpResponse out;
  ParsedUrl url(request.url);
  if (!url.allowed) {
    out.result = HttpResponse::Result::Refused;
    out.error = "address refused: https is required (plain http only to the loopback host)";
    return out;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "cannot start a transfer";
    return out;
  }
  Transfer t;
  t.maxBytes = request.maxBytes;
  t.cancel = cancel;
  curl_easy_setopt(curl, CURLOPT_CURLU, url.handle);
  // Plain http is open to the first address only; a redirect must lead to https even when the
  // request began on loopback.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, url.loopbackHttp ? "http,https" : "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // curl reads -1 as unlimited redirects, so negative values become 0, which follows none.
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.maxRedirects)));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for timeouts, which does not suit a transfer on a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Zero would mean no time limit to curl, so the shortest limit is 1 ms.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, request.timeoutMs)));
  if (request.connectTimeoutMs > 0)
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  // This catches a size announced up front; OnData catches answers that announce none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // The progress callback, and with it cancelling, works only when progress is switched on.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Twinfall");
  struct curl_slist* headers = nullptr;
  if (request.method == HttpRequest::Method::Post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps the pointer without copying, so the request must outlive the transfer. The
    // explicit size lets the body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // A POST is never turned into a GET elsewhere, and no redirect sees its body.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
  }
  // A header that fails the check is left out and the request goes on without it.
  for (const auto& [name, value] : request.headers) {
    // A header name or value with a line break would start another header.
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
      continue;
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // A proxy from the environment must not see or intercept loopback traffic.
  if (url.loopbackHttp) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");

  CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
  curl_easy_cleanup(curl);
  // curl uses the list without copying it, so it is freed only after the transfer.
  curl_slist_free_all(headers);

  using R = HttpResponse::Result;
  if (rc == CURLE_OK) {
    // 204 is Ok and 404 is HttpStatus, with the body kept in both cases. A redirect answer to a
    // POST is not followed and so also ends as HttpStatus.
    out.result = out.status >= 200 && out.status < 300 ? R::Ok : R::HttpStatus;
    out.body = std::move(t.body);
    if (out.result == R::HttpStatus) out.error = "HTTP status " + std::to_string(out.status);
  } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    out.result = R::TooLarge;
    out.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    out.result = R::Timeout;
    out.error = "timed out";
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    out.result = R::Cancelled;
    out.error = "cancelled";
  } else if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
    out.result = R::Refused;
    out.error = "redirect refused: https is required";
  } else {
    out.result = R::NetworkError;
    out.error = curl_easy_strerror(rc);  // generic text: no address in it
  }
  return out;
}

}  // namespace

// Owned jointly by the client and its worker. The mutex guards jobs and stop; cancel is atomic
// because the progress callback reads it without the lock.
struct HttpClient::Shared {
  struct Job {
    HttpRequest request;
    Callback done;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool stop = false;
  std::atomic<bool> cancel{false};
  // Read and written on the main thread only: delivered callbacks check it.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread)
    : mainThread_(std::move(mainThread)), shared_(std::make_shared<Shared>()) {
  GlobalInit();
}

HttpClient::~HttpClient() {
  *shared_->alive = false;
  {
    std::lock_guard lock(shared_->mutex);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    shared_->stop = true;
    shared_->jobs.clear();
  }
  // Aborts the running transfer at its next progress call, so the join need not wait for the full
  // timeout.
  shared_->cancel = true;
  shared_->wake.notify_all();
  if (worker_.joinable()) worker_.join();
}

void HttpClient::EnsureWorker() {
  // The thread stays joinable until the destructor joins it, so later calls start no second one.
  if (worker_.joinable()) return;
  worker_ = std::thread([shared = shared_, queue = mainThread_] {
    for (;;) {
      Shared::Job job;
      {
        std::unique_lock lock(shared->mutex);
        // The condition is tested before sleeping, so a job queued before the thread was up is
        // found without a wake-up.
        shared->wake.wait(lock, [&] { return shared->stop || !shared->jobs.empty(); });
        if (shared->stop) return;
        job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
      }
      // Runs outside the lock, so Get can queue more jobs meanwhile.
      HttpResponse response = Perform(job.request, &shared->cancel);
      // The destructor sets stop before cancel, so after a cancel the next pass leaves the loop.
      if (response.result == HttpResponse::Result::Cancelled || shared->cancel) continue;
      queue->Post(
          [alive = shared->alive, done = std::move(job.done), r = std::move(response)]() mutable {
            // The flag is held by its own shared pointer, so an answer delivered after the client
            // is gone can still read it and skip the callback.
            if (*alive && done) done(std::move(r));
          });
    }
  });
}

void HttpClient::Get(HttpRequest request, Callback done) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->jobs.push_back({std::move(request), std::move(done)});
  }
  EnsureWorker();
  shared_->wake.notify_one();
}

HttpResponse HttpClient::GetBlocking(const HttpRequest& request) {
  // Without a cancel flag, only the transfer's own end or its timeout returns control.
  return Perform(request, nullptr);
}

HttpResponse HttpClient::SendBlocking(const HttpRequest& request, const std::atomic<bool>* cancel) {
  return Perform(request, cancel);
}

bool HttpClient::IsAllowedUrl(std::string_view url) { return ParsedUrl(url).allowed; }

}  // namespace engine
