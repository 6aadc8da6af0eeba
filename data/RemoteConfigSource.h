#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class DataFolder;
class HttpClient;
class MainThreadQueue;
class Settings;
}  // namespace engine

// The remote configuration service the game's tuning values come from: a JSON
// object of key -> value, fetched over HTTPS from the address in the settings, or
// read from a designer's local file (`--remote-config FILE`). Without either it
// holds only the in-app defaults and never touches the network.
//
// Like a hosted configuration service it keeps three layers: the in-app defaults,
// the active values (what the getters answer) and the fetched values waiting for
// Activate. The last good server document is cached atomically in the data folder
// and becomes the active layer at the next start, so an offline start plays with
// what the player last received.
//
// Every answer and callback belongs to the main thread: FetchAsync posts its
// completion through the main-thread queue.
class RemoteConfigSource {
 public:
  using Value = std::variant<bool, int64_t, double, std::string>;
  enum class ValueSource { Static, Default, Remote };

  struct Options {
    std::string url;        // empty: no server
    std::string localFile;  // set: this file instead of the server
    int timeoutMs = 8000;
    size_t maxBytes = 256 * 1024;
    // Where the last good server document is kept (null: no cache).
    engine::DataFolder* cacheFolder = nullptr;
    // False for tools that preview without changing the player's data.
    bool writeCache = true;
    // Seconds since the epoch, for the cache expiry; the default reads the system clock.
    std::function<int64_t()> now;
  };

  static constexpr const char* kCacheFileName = "remote_config_cache.json";
  // Documents nested deeper than this are refused (nothing downstream recurses deeper).
  static constexpr int MAX_DEPTH = 64;

  // Options from the settings (address, time-out, size cap) and the command line.
  static Options OptionsFromSettings(const engine::Settings& settings, std::string localFile,
                                     engine::DataFolder* cacheFolder);

  // `mainThread` may be null for a source used only with FetchBlocking.
  RemoteConfigSource(Options options, std::shared_ptr<engine::MainThreadQueue> mainThread);
  ~RemoteConfigSource();
  RemoteConfigSource(const RemoteConfigSource&) = delete;
  RemoteConfigSource& operator=(const RemoteConfigSource&) = delete;

  void SetDefaults(std::map<std::string, Value> defaults);

  // Gets a new document. With `cacheExpirySeconds` > 0 a cached server document
  // younger than that is reused without asking the server. `done(success)` runs on
  // the main thread; on failure the active values stay as they are.
  void FetchAsync(double cacheExpirySeconds, std::function<void(bool success)> done);
  bool FetchBlocking(double cacheExpirySeconds);
  // The fetched values become the active ones. False when nothing new was fetched.
  bool Activate();

  // The active remote value converted to the type, else the in-app default, else
  // false / 0 / "". `problem` is set when a remote value exists but cannot be read
  // as the type (the default is then answered).
  bool GetBoolean(std::string_view key, std::string* problem = nullptr) const;
  int64_t GetLong(std::string_view key, std::string* problem = nullptr) const;
  double GetDouble(std::string_view key, std::string* problem = nullptr) const;
  std::string GetString(std::string_view key, std::string* problem = nullptr) const;
  ValueSource SourceOf(std::string_view key) const;
  // Keys with an active value or a default.
  size_t ValueCount() const;
  // Keys of the active remote document, in its order.
  std::vector<std::string> RemoteKeys() const;

  // Why the last fetch failed; empty after a success.
  const std::string& lastError() const { return lastError_; }

  // A document is a JSON object of at most `maxBytes` bytes nested at most MAX_DEPTH
  // deep; nullopt (and `why`) otherwise.
  static std::optional<nlohmann::ordered_json> ParseDocument(std::string_view text, size_t maxBytes,
                                                             std::string* why);

 private:
  struct FetchOutcome {
    bool success = false;
    std::optional<nlohmann::ordered_json> document;
    std::string error;
  };
  const nlohmann::ordered_json* ActiveValue(std::string_view key) const;
  const Value* DefaultValue(std::string_view key) const;
  void LoadCacheAsActive();
  bool FreshCache(double cacheExpirySeconds, nlohmann::ordered_json* document) const;
  FetchOutcome ReadLocalFile() const;
  FetchOutcome FromResponse(bool ok, const std::string& body, const std::string& error);
  void Finish(FetchOutcome outcome);
  int64_t Now() const;

  Options options_;
  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  std::unique_ptr<engine::HttpClient> http_;
  std::shared_ptr<bool> alive_;
  std::map<std::string, Value, std::less<>> defaults_;
  std::optional<nlohmann::ordered_json> active_;
  std::optional<nlohmann::ordered_json> fetched_;
  std::string lastError_;
};
