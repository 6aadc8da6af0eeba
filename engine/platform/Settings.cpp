/*
 * Holds settings as text and answers every lookup from the environment first, then from the values
 * read out of a JSON object. Load reads a size-limited file and passes its text to FromJson, which
 * fills the map; the typed getters all go through Get, so the same precedence holds for them.
 * Current returns a borrowed, process-wide instance, or an environment-only one when none is
 * installed.
 */
#include "engine/platform/Settings.h"

#include "engine/storage/BoundedFile.h"

#include "engine/core/Log.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

const Settings* g_current = nullptr;

std::optional<std::string> ProcessEnvironment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace

// An empty std::function throws when called, so it is replaced here and Get can call env_ without
// a check.
Settings::Settings(EnvLookup env) : env_(env ? std::move(env) : EnvLookup(ProcessEnvironment)) {}

std::optional<Settings> Settings::FromJson(std::string_view text, std::string* error,
                                           EnvLookup env) {
  // Parse without exceptions: a parse error's text quotes the input, which may hold a secret.
  auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  // With exceptions off, a syntax error comes back as a discarded value. Valid JSON that is an
  // array or a bare number is refused too, since it has no keys.
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "the settings file is not a JSON object";
    return std::nullopt;
  }
  Settings s(std::move(env));
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      s.file_[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      s.file_[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number_integer()) {
      s.file_[key] = value.dump();
    } else if (value.is_number_float()) {
      // A float keeps its JSON form, so 2.0 is stored as "2.0" and GetInteger later rejects it,
      // while the integer 2 is accepted.
      s.file_[key] = value.dump();
    } else {
      // The key name is ours, never a secret; the value is not shown.
      Log::Warning("Settings: ignoring '" + key + "', its value is not text or a number");
    }
  }
  return s;
}

std::optional<Settings> Settings::Load(const std::string& path, bool required, std::string* error,
                                       EnvLookup env) {
  // Only a regular file of a settings file's size: a pipe or a huge file is refused, never waited on.
  bool missing = false;
  std::string why;
  auto text = BoundedFile::Read(path, BoundedFile::SETTINGS_MAX_BYTES, &why, &missing);
  if (!text) {
    // The lookup is moved only on this returning path, so it is still intact for FromJson below.
    if (missing && !required) return Settings(std::move(env));
    if (error) *error = missing ? "cannot read the settings file " + path : "settings file refused: " + why;
    return std::nullopt;
  }
  auto s = FromJson(*text, error, std::move(env));
  if (!s && error) *error += " (" + path + ")";
  return s;
}

std::string Settings::DefaultPath(const std::string& dataDir) { return dataDir + "/settings.json"; }

std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "TWINFALL_";
  for (char c : key) {
    unsigned char u = static_cast<unsigned char>(c);
    // The cast to unsigned char matters: std::isalnum is undefined for negative values. Since
    // punctuation becomes '_', the keys "a.b" and "a_b" share one variable.
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
  }
  return name;
}

std::optional<std::string> Settings::Get(std::string_view key) const {
  if (auto v = env_(EnvironmentName(key))) return v;
  auto it = file_.find(key);
  if (it == file_.end()) return std::nullopt;
  return it->second;
}

std::string Settings::GetOr(std::string_view key, std::string_view fallback) const {
  auto v = Get(key);
  return v ? *v : std::string(fallback);
}

std::optional<long long> Settings::GetInteger(std::string_view key) const {
  auto v = Get(key);
  if (!v) return std::nullopt;
  long long out = 0;
  const char* b = v->data();
  const char* e = b + v->size();
  auto [p, ec] = std::from_chars(b, e, out);
  // The whole text must be consumed: "12ms" stops at 'm' and gives nullopt, as do a leading space
  // or '+' and a number too large for long long.
  if (ec != std::errc() || p != e) return std::nullopt;
  return out;
}

// The pointer is not owned: the object must outlive its use here, or be replaced first; null
// brings back the environment-only instance.
void Settings::SetCurrent(const Settings* settings) { g_current = settings; }

const Settings& Settings::Current() {
  if (g_current) return *g_current;
  static const Settings environmentOnly;
  return environmentOnly;
}

}  // namespace engine
