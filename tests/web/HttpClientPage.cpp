// The browser's HttpClient (fetch) in a real page: scripts/web/drive.js opens
// http-check.html from its own loopback server, whose /check/ routes answer as each case
// needs, and reads the closing line "http-check: N passed, M failed".
#include "engine/net/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using R = HttpResponse::Result;

// allocateUTF8 puts the string on the Emscripten heap, so the caller owns it and has to free it.
// Asking the page for its origin keeps the test independent of the port it was served from.
EM_JS(char*, page_origin, (), { return allocateUTF8(location.origin); });

struct Check {
  std::string name;
  bool done = false;
  bool passed = false;
};

// Members are built in declaration order, and the client's initializer uses the queue, so the
// queue has to stay above it.
struct State {
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>(queue);
  std::vector<Check> checks;
  bool cancelledCalledBack = false;
  int frames = 0;
  bool reported = false;
};
State* g_state = nullptr;

void Expect(size_t index, bool passed) {
  Check& c = g_state->checks[index];
  c.done = true;
  c.passed = passed;
  std::printf("http-check: %s %s\n", passed ? "ok" : "FAILED", c.name.c_str());
}

void Start(const std::string& origin) {
  struct Case {
    const char* name;
    std::string url;
    int timeoutMs;
    size_t maxBytes;
    R expected;
    const char* body;  // checked when not null
  };
  const std::vector<Case> cases = {
      {"a 200 answer arrives with its body", origin + "/check/ok", 5000, 1024, R::Ok, "twinfall ok"},
      {"a 500 answer is an HTTP status", origin + "/check/status", 5000, 1024, R::HttpStatus, nullptr},
      {"a declared body over the cap is too large", origin + "/check/big", 5000, 1000, R::TooLarge, nullptr},
      {"a streamed body over the cap is too large", origin + "/check/big-chunked", 5000, 1000, R::TooLarge, nullptr},
      {"a body exactly at the cap is kept", origin + "/check/exact", 5000, 1000, R::Ok, nullptr},
      {"a redirect to plain http is refused", origin + "/check/redirect", 5000, 1024, R::Refused, nullptr},
      {"a server that never answers times out", origin + "/check/hang", 300, 1024, R::Timeout, nullptr},
      {"plain http elsewhere is refused unsent", "http://example.com/config.json", 5000, 1024, R::Refused, nullptr},
  };
  for (const Case& c : cases) {
    // Taken before the push, so it is the new entry's own position. The callback keeps this index,
    // not a reference, because later pushes may move the vector's elements.
    size_t index = g_state->checks.size();
    g_state->checks.push_back({c.name});
    HttpRequest request{c.url, c.timeoutMs, 0, c.maxBytes};
    std::string body = c.body ? c.body : "";
    bool checkBody = c.body != nullptr;
    R expected = c.expected;
    // Everything is captured by value: the case table and the loop's locals are gone once Start
    // returns, while answers can come in later frames. An error text that contains the loopback
    // address fails the check even when the result is the expected one.
    g_state->client->Get(request, [index, expected, body, checkBody](HttpResponse r) {
      bool passed = r.result == expected && (!checkBody || r.body == body) &&
                    r.error.find("127.0.0.1") == std::string::npos;
      if (!passed) std::printf("http-check: got %s (%ld) %s\n", engine::ToString(r.result), r.status, r.error.c_str());
      Expect(index, passed);
    });
  }
  // A client destroyed with a request in flight never calls back.
  {
    // Shares the page's queue, so a callback that slipped through would be run by Frame's Drain
    // and set the flag.
    HttpClient shortLived(g_state->queue);
    shortLived.Get({origin + "/check/hang", 60000}, [](HttpResponse) { g_state->cancelledCalledBack = true; });
  }
  // Must stay the last entry: no callback settles it, and Frame both leaves the last check out of
  // its waiting and decides it itself.
  g_state->checks.push_back({"a destroyed client never calls back"});
}

void Frame() {
  State& s = *g_state;
  // Answers are drained before the checks are looked at, so one that arrives now counts in this
  // frame.
  s.queue->Drain();
  ++s.frames;
  bool pending = false;
  // With the eight cases above and the closing check, this waits on indices 0 to 7 and skips 8.
  for (size_t i = 0; i + 1 < s.checks.size(); ++i) pending = pending || !s.checks[i].done;
  // Bounded only so that a broken build reports instead of hanging.
  if ((pending && s.frames < 1200) || s.reported) return;
  // Judged only when the waiting is over, to give an unwanted callback as long as possible to show
  // up.
  Expect(s.checks.size() - 1, !s.cancelledCalledBack);
  int passed = 0, failed = 0;
  for (const Check& c : s.checks) {
    if (c.done && c.passed) ++passed;
    else ++failed;
    if (!c.done) std::printf("http-check: FAILED %s (no answer)\n", c.name.c_str());
  }
  std::printf("http-check: %d passed, %d failed\n", passed, failed);
  s.reported = true;
  emscripten_cancel_main_loop();
}

}  // namespace

int main() {
  // Set before Start, which reaches the checks and the client through the pointer. It lives on the
  // heap because callbacks and frames go on using it.
  g_state = new State();
  char* origin = page_origin();
  Start(origin);
  // Start worked on std::string copies of the origin, so the buffer is no longer needed.
  std::free(origin);
  emscripten_set_main_loop(Frame, 0, 1);
}
