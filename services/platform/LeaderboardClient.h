#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
class MainThreadQueue;
class Settings;
}  // namespace engine

// One line of a leaderboard.
struct LeaderboardEntry {
  int rank = 0;
  std::string player;  // the anonymous id
  std::string name;    // what the service calls the player (may be empty)
  uint64_t score = 0;
};

// The optional leaderboard service over HTTPS (settings "leaderboard_url" and, when it
// wants one, "leaderboard_key"). A score is POSTed to <url>/scores as
// {"leaderboard":ID,"player":ANONYMOUS_ID,"score":N}; the top entries are read with a GET of
// <url>/top?leaderboard=ID&limit=N, answered {"entries":[{"player","name","score"}, ...]}.
// Answers are size-capped, checked for a 2xx status and validated. Every callback is called
// exactly once, on the main thread: with the answer, or with the failure (no address,
// no answer in time, a bad answer), also when the client is destroyed first.
class LeaderboardClient {
 public:
  static constexpr const char* kUrl = "leaderboard_url";
  static constexpr const char* kKey = "leaderboard_key";
  static constexpr const char* kTimeoutMs = "leaderboard_timeout_ms";
  static constexpr int MAX_ENTRIES = 100;
  static constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;

  struct Options {
    std::string url;  // empty: no leaderboard service
    std::string key;
    int timeoutMs = 5000;
  };
  static Options OptionsFromSettings(const engine::Settings& settings);

  LeaderboardClient(Options options, std::shared_ptr<engine::MainThreadQueue> mainThread);
  ~LeaderboardClient();
  LeaderboardClient(const LeaderboardClient&) = delete;
  LeaderboardClient& operator=(const LeaderboardClient&) = delete;

  bool HasService() const { return !options_.url.empty(); }

  void PostScore(const std::string& leaderboardId, const std::string& player, uint64_t score,
                 std::function<void(bool ok)> done);
  // nullopt: the service could not be asked or did not answer well.
  void FetchTop(const std::string& leaderboardId, int limit,
                std::function<void(std::optional<std::vector<LeaderboardEntry>>)> done);

  // Reads an answer of FetchTop; nullopt when it is not one.
  static std::optional<std::vector<LeaderboardEntry>> ParseTop(const std::string& body, int limit);

 private:
  struct Pending;
  Options options_;
  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  std::unique_ptr<engine::HttpClient> http_;
  std::shared_ptr<Pending> pending_;
};
