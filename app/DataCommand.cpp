#include "app/DataCommand.h"

#include "app/PrivateCopy.h"

#include "app/CommandLine.h"
#include "data/GameData.h"
#include "data/SaveGameManager.h"
#include "engine/storage/BoundedFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The preference database of the data folder (the app opens the same file).
constexpr const char* kPrefsFileName = "prefs.db";
constexpr const char* kUsage = "usage: twinfall data show [--data-dir DIR]\n";

// A float as the shortest decimal that reads back as the same float (0.1f prints 0.1).
double FloatForPrinting(double stored) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(stored));
  if (ec != std::errc()) return stored;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

Json ValueOf(const engine::PrefStore::Entry& e) {
  switch (e.type) {
    case engine::PrefStore::Type::Int:
      return e.intValue;
    case engine::PrefStore::Type::Float:
      return FloatForPrinting(e.floatValue);
    default:
      return e.stringValue;
  }
}

// Reads every preference from a copy of the database (and its write-ahead log),
// so that opening it cannot touch the player's files.
bool ReadPreferences(const fs::path& root, Json& out, std::string& error,
                     std::vector<std::string>* unreadable) {
  out = Json::object();
  fs::path db = root / kPrefsFileName;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(db, ec)) && !fs::exists(db, ec)) return true;
  // A pipe, a folder or a huge file where the store should be is reported, never read.
  if (!engine::BoundedFile::Check(db.string(), engine::BoundedFile::PREFERENCES_MAX_BYTES, &error)) return false;
  PrivateCopy copy;
  if (!copy.Make(db.string(), &error)) return false;
  // Read-only: a damaged store is reported as it is, never repaired here.
  auto store = engine::PrefStore::OpenReadOnly(copy.path(), &error);
  if (!store) return false;
  const auto& status = store->status();
  if (status.damaged) {
    error = db.string() + " is damaged";
    if (auto open = status.openReport.find('('); open != std::string::npos)
      error += " " + status.openReport.substr(open);
    return false;
  }
  for (const auto& entry : store->All()) out[entry.key] = ValueOf(entry);
  *unreadable = status.skippedKeys;
  return true;
}

}  // namespace

int RunDataCommand(const CommandLine& commandLine) {
  const auto& words = commandLine.positional();
  if (words.size() != 2 || words[0] != "data" || words[1] != "show") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  fs::path root = commandLine.ValueOr("--data-dir", engine::DataFolder::DefaultRoot());
  std::error_code ec;
  Json report;
  report["dataDir"] = root.string();
  report["dataDirExists"] = fs::is_directory(root, ec);

  Json preferences;
  std::string error;
  std::vector<std::string> unreadable;
  if (!ReadPreferences(root, preferences, error, &unreadable)) {
    std::fprintf(stderr, "twinfall: cannot read the preferences: %s\n", error.c_str());
    return 1;
  }
  auto gameData = preferences.find(GameData::KEY_GAME_DATA);
  report["unfinishedLevel"] = gameData != preferences.end() && gameData->is_string() &&
                              !gameData->get<std::string>().empty();

  Json files = Json::array();
  for (std::string name :
       {SaveGameManager::MANDATORY_SAVE_NAME, SaveGameManager::OPTIONAL_SAVE_NAME}) {
    for (const std::string& file : {name, SaveGameManager::BACKUP_PREFIX + name})
      if (fs::is_regular_file(root / file, ec)) files.push_back(file);
  }
  report["saveContainer"] = !files.empty();
  report["saveContainerFiles"] = files;
  report["preferences"] = preferences;
  // The last good copy, and damaged stores the game moved aside (kept for support).
  report["lastGoodCopy"] = fs::is_regular_file(engine::PrefStore::LastGoodCopyPath((root / kPrefsFileName).string()), ec);
  Json damaged = Json::array();
  std::vector<std::string> asideNames;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(std::string(kPrefsFileName) + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
      asideNames.push_back(name);
  }
  std::sort(asideNames.begin(), asideNames.end());
  for (const auto& name : asideNames) damaged.push_back(name);
  report["damagedPreferenceFiles"] = damaged;
  if (!unreadable.empty()) report["unreadablePreferences"] = unreadable;

  std::string text = report.dump(2, ' ', false, Json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
  if (!unreadable.empty()) {
    std::fprintf(stderr, "twinfall: %zu preference row(s) could not be read: they are listed in \"unreadablePreferences\"\n",
                 unreadable.size());
    return 1;
  }
  return 0;
}
