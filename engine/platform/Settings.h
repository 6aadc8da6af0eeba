#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The run's settings: key -> text, from a settings file (a JSON object) and from
// environment variables, the environment winning. A key `remote_config_url` is read
// from the variable TWINFALL_REMOTE_CONFIG_URL. A setting may be a secret (an access
// key, a collector address), so nothing here logs a value and there is no way to
// list them: callers ask for the keys they know.
class Settings {
 public:
  // Looks up one environment variable; the default reads the process environment.
  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

  // Keys the engine and the game read.
  static constexpr const char* kRemoteConfigUrl = "remote_config_url";
  static constexpr const char* kRemoteConfigTimeoutMs = "remote_config_timeout_ms";
  static constexpr const char* kRemoteConfigMaxBytes = "remote_config_max_bytes";

  // No file: only the environment.
  explicit Settings(EnvLookup env = {});

  // Reads `path`. With `required` false a missing file gives empty file settings
  // (the default settings file is optional); any other problem returns nullopt and
  // sets `error` to a message that quotes no content of the file.
  static std::optional<Settings> Load(const std::string& path, bool required, std::string* error,
                                      EnvLookup env = {});
  // Builds from JSON text (used by Load and by tests).
  static std::optional<Settings> FromJson(std::string_view text, std::string* error,
                                          EnvLookup env = {});
  // <dataDir>/settings.json
  static std::string DefaultPath(const std::string& dataDir);
  // "remote_config_url" -> "TWINFALL_REMOTE_CONFIG_URL".
  static std::string EnvironmentName(std::string_view key);

  std::optional<std::string> Get(std::string_view key) const;
  std::string GetOr(std::string_view key, std::string_view fallback) const;
  // A decimal whole number; nullopt when absent or not one.
  std::optional<long long> GetInteger(std::string_view key) const;
  bool Has(std::string_view key) const { return Get(key).has_value(); }

  // The settings of the running program for game code; installed by the app. Without
  // one, an environment-only instance answers.
  static void SetCurrent(const Settings* settings);
  static const Settings& Current();

 private:
  std::map<std::string, std::string, std::less<>> file_;
  EnvLookup env_;
};

}  // namespace engine
