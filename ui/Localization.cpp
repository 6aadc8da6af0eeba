/*
 * Looks texts up by key in tables that are read from disk on first use and then kept. One State
 * holds the current language, its version number, the tables and the keys already reported. Get
 * asks the current language first, then the others, and finally falls back to the key itself.
 * Reload drops the tables, so the next lookup reads the files again.
 */
#include "ui/Localization.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// A string table file is a few kilobytes; anything this large is not one.
constexpr std::uintmax_t kMaxTableBytes = 1 << 20;

struct State {
  std::string language = Localization::DEFAULT_LANGUAGE;
  int version = 0;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;
  std::set<std::string, std::less<>> missingLogged;
};

// Built on the first call, so other static objects can ask for texts while they are being set up.
State& S() {
  static State state;
  return state;
}

// Merges all .json files of one language into one table; a bad file or entry is logged and
// skipped, and the rest still loads.
std::map<std::string, std::string, std::less<>> ReadTables(std::string_view language) {
  std::map<std::string, std::string, std::less<>> table;
  namespace fs = std::filesystem;
  fs::path dir;
  std::string error;
  if (!engine::AssetPaths::Discover().Resolve("Strings/" + std::string(language), dir, error)) {
    engine::Log::Error("String tables: " + error);
    return table;
  }
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  if (files.empty()) engine::Log::Error("String tables: no table for '" + std::string(language) + "' in " + dir.string());
  // Directory order is unspecified. Sorting makes duplicates predictable: emplace keeps the first
  // text, so home.json wins over pause.json.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // When the size can't be read, file_size returns the largest possible value, so such a file is
    // skipped here too.
    if (fs::file_size(file, ec) > kMaxTableBytes) {
      engine::Log::Error("String tables: " + file.string() + " is too large");
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON gives a discarded value, which the object check below turns
    // away.
    auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
      engine::Log::Error("String tables: " + file.string() + " is not a JSON object");
      continue;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (!it.value().is_string()) {
        engine::Log::Error("String tables: " + file.string() + ": '" + it.key() + "' is not a text");
        continue;
      }
      if (!table.emplace(it.key(), it.value().get<std::string>()).second)
        engine::Log::Error("String tables: '" + it.key() + "' is defined twice for " + std::string(language));
    }
  }
  return table;
}

const std::map<std::string, std::string, std::less<>>& TableOf(std::string_view language) {
  State& s = S();
  auto it = s.tables.find(language);
  // A failed read is stored as an empty table, so the disk isn't tried again at each lookup.
  if (it == s.tables.end()) it = s.tables.emplace(std::string(language), ReadTables(language)).first;
  return it->second;
}

}  // namespace

const std::vector<std::string>& Localization::Languages() {
  static const std::vector<std::string> languages = {"zh", "en"};
  return languages;
}

bool Localization::IsLanguage(std::string_view language) {
  const auto& all = Languages();
  return std::find(all.begin(), all.end(), language) != all.end();
}

bool Localization::SetLanguage(std::string_view language) {
  if (!IsLanguage(language)) return false;
  State& s = S();
  if (s.language != language) {
    s.language = std::string(language);
    // Only a real change counts; choosing the current language again returns true and redraws
    // nothing.
    ++s.version;
  }
  return true;
}

const std::string& Localization::Language() { return S().language; }

int Localization::Version() { return S().version; }

std::string Localization::FromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // Empty values are passed over: "", "en_US", "zh_CN" gives "en", because the second decides.
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (!value || !*value) continue;
    std::string_view v(value);
    return v.substr(0, 2) == "zh" ? "zh" : "en";
  }
  return "en";
}

// The reference points into the stored tables or missingLogged, so it must not be kept across a
// Reload.
const std::string& Localization::Get(std::string_view key) {
  State& s = S();
  const auto& table = TableOf(s.language);
  if (auto it = table.find(key); it != table.end()) return it->second;
  for (const std::string& other : Languages()) {
    if (other == s.language) continue;
    const auto& fallback = TableOf(other);
    if (auto it = fallback.find(key); it != fallback.end()) {
      if (s.missingLogged.emplace(std::string(key)).second)
        engine::Log::Warning("String tables: '" + std::string(key) + "' has no " + s.language + " text");
      return it->second;
    }
  }
  // The set also owns the returned string: a repeated key isn't added again, and the iterator
  // points to the copy already there.
  auto [it, added] = s.missingLogged.emplace(std::string(key));
  if (added) engine::Log::Error("String tables: no text for '" + std::string(key) + "'");
  return *it;
}

std::map<std::string, std::string> Localization::Table(std::string_view language) {
  const auto& table = TableOf(language);
  return {table.begin(), table.end()};
}

void Localization::Reload() {
  S().tables.clear();
  S().missingLogged.clear();
}
