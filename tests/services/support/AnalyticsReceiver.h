#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/net/support/LoopbackListener.h"

namespace testing_support {

// A collector of analytics batches on 127.0.0.1, on a free port, serving one connection
// at a time on its own thread. Every POST body is kept; the events of a batch are recorded
// only when the batch is answered with a 2xx status (as a real collector would store it).
// The status of the next answers can be set, for failure tests.
class AnalyticsReceiver {
 public:
  struct Request {
    std::string line;  // "POST /path HTTP/1.1"
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    int status = 0;  // what it was answered
  };

  AnalyticsReceiver();
  ~AnalyticsReceiver();
  AnalyticsReceiver(const AnalyticsReceiver&) = delete;
  AnalyticsReceiver& operator=(const AnalyticsReceiver&) = delete;

  std::string Url(const std::string& path = "/events") const;
  // Status of every answer from now on (200 by default).
  void SetStatus(int status) { status_ = status; }

  int requestCount() const;
  std::vector<Request> requests() const;
  // Ids of the events stored (answered 2xx), each once.
  std::set<std::string> ids() const;
  // Stored events, a copy per arrival (duplicates included).
  int storedEvents() const;
  // Stored events by id: the JSON text of the last copy.
  std::map<std::string, std::string> eventsById() const;

  void Stop();

 private:
  void Handle(int fd);

  std::atomic<int> status_{200};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::map<std::string, std::string> events_;
  int stored_ = 0;
  LoopbackListener listener_{[this](int fd) { Handle(fd); }, 16};  // last: it serves at once
};

}  // namespace testing_support
