/*
 * Sends scores to a web service and reads its top entries, answering each request's callback with
 * a result or a failure. PostScore and FetchTop create the HTTP client on first use and register a
 * failure callback under an id in the shared Pending. The response handler removes that entry
 * before it calls done, and the destructor runs whatever is left. With no service address or no
 * main-thread queue, done gets its failure at once, inside the call.
 */
#include "services/platform/LeaderboardClient.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Settings.h"

#include <algorithm>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

// Callbacks not answered yet, so that destroying the client still answers them.
struct LeaderboardClient::Pending {
  // Keys for the map below. As they grow, the ordered map makes the destructor answer requests in
  // the order they were made.
  int next = 0;
  std::map<int, std::function<void()>> failures;
};

LeaderboardClient::Options LeaderboardClient::OptionsFromSettings(const engine::Settings& settings) {
  Options o;
  std::string url = settings.GetOr(kUrl, "");
  // A refused address is emptied, so HasService turns false and later requests fail at once.
  if (!url.empty() && !engine::HttpClient::IsAllowedUrl(url)) {
    engine::Log::Warning("Settings: leaderboard_url is not an https address; no leaderboard");
    url.clear();
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  // Trailing slashes are gone by now because the request paths start with one: "/api//" is kept as
  // "/api" and gives "/api/scores".
  o.url = url;
  o.key = settings.GetOr(kKey, "");
  if (auto t = settings.GetInteger(kTimeoutMs); t && *t > 0)
    o.timeoutMs = static_cast<int>(std::min<long long>(*t, 60000));
  return o;
}

LeaderboardClient::LeaderboardClient(Options options,
                                     std::shared_ptr<engine::MainThreadQueue> mainThread)
    : options_(std::move(options)),
      mainThread_(std::move(mainThread)),
      pending_(std::make_shared<Pending>()) {}

LeaderboardClient::~LeaderboardClient() {
  http_.reset();  // what is in flight is cancelled and never delivered: answer it here
  // The map is moved out first, so the loop walks a local copy that a callback cannot reach
  // through pending_.
  auto failures = std::move(pending_->failures);
  for (auto& [id, fail] : failures) fail();
}

// A body without an "entries" array gives nullopt, while an empty array gives an empty list, so
// callers can tell a bad answer from an empty board.
std::optional<std::vector<LeaderboardEntry>> LeaderboardClient::ParseTop(const std::string& body,
                                                                         int limit) {
  auto doc = nlohmann::json::parse(body, nullptr, false);
  if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) return std::nullopt;
  std::vector<LeaderboardEntry> out;
  for (const auto& e : doc["entries"]) {
    if (static_cast<int>(out.size()) >= std::min(limit, MAX_ENTRIES)) break;
    // Negative, fractional or missing scores skip the entry instead of failing the whole answer.
    if (!e.is_object() || !e.contains("score") || !e["score"].is_number_unsigned()) continue;
    LeaderboardEntry entry;
    // The rank counts kept entries in the service's order: if the second of three is skipped, the
    // third gets rank 2.
    entry.rank = static_cast<int>(out.size()) + 1;
    entry.score = e["score"].get<uint64_t>();
    // A missing or non-string member leaves the field empty. The cut at 64, and at 32 for the
    // name, counts bytes, not characters.
    if (e.contains("player") && e["player"].is_string()) entry.player = e["player"].get<std::string>().substr(0, 64);
    if (e.contains("name") && e["name"].is_string()) entry.name = e["name"].get<std::string>().substr(0, 32);
    out.push_back(std::move(entry));
  }
  return out;
}

void LeaderboardClient::PostScore(const std::string& leaderboardId, const std::string& player,
                                  uint64_t score, std::function<void(bool)> done) {
  if (!HasService() || !mainThread_) {
    if (done) done(false);
    return;
  }
  if (!http_) http_ = std::make_unique<engine::HttpClient>(mainThread_);
  int id = pending_->next++;
  pending_->failures[id] = [done] {
    if (done) done(false);
  };
  engine::HttpRequest request;
  request.url = options_.url + "/scores";
  request.method = engine::HttpRequest::Method::Post;
  request.body = nlohmann::json{{"leaderboard", leaderboardId}, {"player", player}, {"score", score}}.dump();
  request.timeoutMs = options_.timeoutMs;
  request.maxBytes = MAX_ANSWER_BYTES;
  request.maxRedirects = 0;
  if (!options_.key.empty()) request.headers.emplace_back("Authorization", "Bearer " + options_.key);
  http_->Send(request, [pending = pending_, id, done](engine::HttpResponse r) {
    // The entry goes before done runs, so if done destroys the client, the destructor does not
    // answer this request again. The handler holds pending by shared pointer and does not touch
    // the client itself.
    pending->failures.erase(id);
    if (!r.ok()) engine::Log::Warning("Leaderboard: the score was not taken (" + r.error + ")");
    if (done) done(r.ok());
  });
}

void LeaderboardClient::FetchTop(const std::string& leaderboardId, int limit,
                                 std::function<void(std::optional<std::vector<LeaderboardEntry>>)> done) {
  if (!HasService() || !mainThread_) {
    if (done) done(std::nullopt);
    return;
  }
  if (!http_) http_ = std::make_unique<engine::HttpClient>(mainThread_);
  // A limit of 0 becomes 1 and 500 becomes 100. The same value goes into the request and into
  // ParseTop, which cuts off a longer answer.
  limit = std::clamp(limit, 1, MAX_ENTRIES);
  int id = pending_->next++;
  pending_->failures[id] = [done] {
    if (done) done(std::nullopt);
  };
  engine::HttpRequest request;
  // The id is letters, digits and "_-." (GooglePlayerServiceMgr::LeaderboardId): no escaping.
  request.url = options_.url + "/top?leaderboard=" + leaderboardId + "&limit=" + std::to_string(limit);
  request.timeoutMs = options_.timeoutMs;
  request.maxBytes = MAX_ANSWER_BYTES;
  if (!options_.key.empty()) request.headers.emplace_back("Authorization", "Bearer " + options_.key);
  http_->Send(request, [pending = pending_, id, done, limit](engine::HttpResponse r) {
    pending->failures.erase(id);
    std::optional<std::vector<LeaderboardEntry>> entries;
    if (r.ok()) entries = ParseTop(r.body, limit);
    // Entries are missing after a failed request or an unreadable body; the log text tells the two
    // apart.
    if (!entries) engine::Log::Warning("Leaderboard: no usable answer (" + (r.ok() ? std::string("bad answer") : r.error) + ")");
    if (done) done(std::move(entries));
  });
}
