#pragma once

#include "data/ISaveData.h"
#include "foundation/Singleton.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class DataFolder;
}

// The keyed save container: components (ISaveData) register under a name in the
// mandatory or the optional group; each group is one file in the player's data
// folder, with the previous good file kept as a backup ("_" + name). The ad layer
// keeps its "ads" record here; the player's progress is in the preference store.
//
// File format: JSON text {"_keys": [names], "_values": [each record's JSON text]},
// XOR-obfuscated with the installation id. The obfuscation only keeps the file
// from being casually edited; it protects nothing.
//
// Writes go to a temporary file renamed over the old one, so a crash leaves the
// old file or the new one. A main file that is missing, truncated or unreadable
// is replaced by its backup on load; with neither, every record loads empty.
//
// When to save: a component that changed its record calls SaveChanged() right
// away when the change matters (an ad reward), and the game calls
// OnApplicationPause(true) when it goes to the background, so nothing changed
// is left unsaved when the process is killed there.
class SaveGameManager : public Pelorin::Singleton<SaveGameManager> {
 public:
  static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
  static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";
  static constexpr const char* BACKUP_PREFIX = "_";

  // `folder` null: the player's data folder (engine::DataFolder::Current()) at each use.
  explicit SaveGameManager(const engine::DataFolder* folder = nullptr);
  ~SaveGameManager();
  SaveGameManager(const SaveGameManager&) = delete;
  SaveGameManager& operator=(const SaveGameManager&) = delete;

  // A name holds one component; registering it again replaces the earlier one.
  void RegisterMandatoryData(const std::string& name, ISaveData* data);
  void RegisterOptionalData(const std::string& name, ISaveData* data);
  void Unregister(ISaveData* data);

  // Writes the selected groups in which some record changed. True when every
  // needed write landed; a record's changed flag is cleared only then, so a failed
  // save is tried again by the next one.
  bool Save(bool mandatory, bool optional, bool hasBackup);
  // Hands every registered component of the selected groups its stored text.
  void Load(bool mandatory, bool optional);
  // Save(true, true, true).
  bool SaveChanged();
  // Saves what changed when the game goes to the background.
  void OnApplicationPause(bool paused);

  // One group file: obfuscates `data` and writes it; with `hasBackup`, the file it
  // replaces becomes the backup first, if that file is itself readable.
  bool SaveToFile(const std::string& fileName, std::string data, bool hasBackup);
  // Reads `fileName`, else its backup, and removes the obfuscation. False when
  // neither exists. (Load also checks that the content parses.)
  bool LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup);
  // XOR with the installation id's bytes; the same call both ways.
  void SimpleObfuscate(std::string& data);
  static void SimpleObfuscate(std::string& data, std::string_view key);

  // The key used by SimpleObfuscate: the installation id of the data folder
  // (engine::InstallId), read once per folder. Tests may set another one.
  std::string DeviceKey();
  void OverrideDeviceKey(std::optional<std::string> key) { keyOverride_ = std::move(key); }

  // The group dictionary from unobfuscated file text; none when it does not parse.
  static std::optional<std::map<std::string, std::string>> ParseGroup(std::string_view text);
  static std::string FormatGroup(const std::map<std::string, std::string>& records);

 private:
  using Group = std::map<std::string, ISaveData*>;
  void Register(Group& group, const std::string& name, ISaveData* data);
  bool SaveGroup(const Group& group, const std::string& fileName, bool hasBackup);
  void LoadGroup(const Group& group, const std::string& fileName);
  std::optional<std::map<std::string, std::string>> ReadGroupFile(const std::string& fileName);
  const engine::DataFolder* Folder() const;

  const engine::DataFolder* folder_;
  Group mMandatory;
  Group mOptional;
  std::optional<std::string> keyOverride_;
  std::string keyRoot_;  // the folder the cached key belongs to
  std::string key_;
};
