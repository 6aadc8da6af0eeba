/*
 * Turns the text records of registered components into two group files and back. A save checks
 * whether a group has a changed record, collects the text of the whole group, formats it as one
 * JSON object, XORs it with the device key and replaces the file. A load goes the other way,
 * trying the backup when the main file yields no records. Managers and components hold raw
 * pointers to each other, so registration, removal and both destructors update the two sides
 * together. Components have to be registered before a load, because only registered ones are
 * handed text.
 */
#include "data/SaveGameManager.h"

#include "data/SaveHealth.h"
#include "engine/core/Log.h"
#include "engine/platform/InstallId.h"
#include "engine/storage/DataFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>

ISaveData::~ISaveData() {
  // The list is moved out first because Unregister erases from registeredWith_, which would
  // invalidate the iterators of a loop running over it. Unregister only compares the pointer, so
  // it makes no virtual call on the half-destroyed component.
  auto managers = std::move(registeredWith_);
  registeredWith_.clear();
  for (SaveGameManager* manager : managers) manager->Unregister(this);
}

namespace {

bool Holds(const std::map<std::string, ISaveData*>& group, const ISaveData* data) {
  return std::any_of(group.begin(), group.end(),
                     [&](const auto& entry) { return entry.second == data; });
}

}  // namespace

SaveGameManager::SaveGameManager(const engine::DataFolder* folder) : folder_(folder) {}

SaveGameManager::~SaveGameManager() {
  // Drops the back-links, so a component that outlives this manager does not call Unregister on a
  // dead object. A component held under several names is simply erased again without effect.
  for (Group* group : {&mMandatory, &mOptional})
    for (auto& [name, data] : *group) std::erase(data->registeredWith_, this);
}

const engine::DataFolder* SaveGameManager::Folder() const {
  return folder_ ? folder_ : engine::DataFolder::Current();
}

// ------------------------------------------------------------------ registration

void SaveGameManager::Register(Group& group, const std::string& name, ISaveData* data) {
  if (!data) return;
  auto it = group.find(name);
  if (it != group.end() && it->second != data) {
    ISaveData* previous = it->second;
    it->second = data;
    // The replaced component loses its back-link only when no other entry holds it. If it was
    // registered as "a" and "b" and "a" is taken over, "b" still points at it, and its destructor
    // must still reach this manager.
    if (!Holds(mMandatory, previous) && !Holds(mOptional, previous))
      std::erase(previous->registeredWith_, this);
  } else {
    group[name] = data;
  }
  auto& back = data->registeredWith_;
  // One back-link per manager is enough however many names the component has, since Unregister
  // removes all of its entries at once.
  if (std::find(back.begin(), back.end(), this) == back.end()) back.push_back(this);
}

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) {
  Register(mMandatory, name, data);
}

void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) {
  Register(mOptional, name, data);
}

void SaveGameManager::Unregister(ISaveData* data) {
  for (Group* group : {&mMandatory, &mOptional})
    std::erase_if(*group, [&](const auto& entry) { return entry.second == data; });
  if (data) std::erase(data->registeredWith_, this);
}

// ------------------------------------------------------------------ obfuscation

std::string SaveGameManager::DeviceKey() {
  if (keyOverride_) return *keyOverride_;
  const engine::DataFolder* folder = Folder();
  if (!folder) return {};
  // The id is cached together with the folder root, so a switch to another data folder reads a new
  // key. An empty result is not kept as final: the next call asks again.
  if (key_.empty() || keyRoot_ != folder->root()) {
    key_ = engine::InstallId::Get(*folder);
    keyRoot_ = folder->root();
  }
  return key_;
}

void SaveGameManager::SimpleObfuscate(std::string& data, std::string_view key) {
  if (key.empty()) return;  // nothing to mix in: the text stays as it is
  // The key repeats over the data: with a 3-byte key, byte 4 uses key[1]. Applying it twice
  // restores the text, for example 0x41 ^ 0x6B = 0x2A and 0x2A ^ 0x6B = 0x41.
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
}

void SaveGameManager::SimpleObfuscate(std::string& data) { SimpleObfuscate(data, DeviceKey()); }

// ------------------------------------------------------------------ format

std::optional<std::map<std::string, std::string>> SaveGameManager::ParseGroup(
    std::string_view text) {
  try {
    auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    auto keys = json.find("_keys");
    auto values = json.find("_values");
    // An object with neither array is a valid, empty group; one array without the other, or two of
    // different lengths, counts as damage. The difference matters because nullopt is what sends
    // LoadGroup to the backup.
    if (keys == json.end() && values == json.end()) return out;
    if (keys == json.end() || values == json.end() || !keys->is_array() || !values->is_array() ||
        keys->size() != values->size())
      return std::nullopt;
    for (size_t i = 0; i < keys->size(); ++i) {
      const auto& k = (*keys)[i];
      const auto& v = (*values)[i];
      if (!k.is_string() || !v.is_string()) return std::nullopt;
      // Pairs are matched by index, and a name that occurs twice keeps its last value.
      out[k.get<std::string>()] = v.get<std::string>();
    }
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string SaveGameManager::FormatGroup(const std::map<std::string, std::string>& records) {
  nlohmann::ordered_json json;
  json["_keys"] = nlohmann::ordered_json::array();
  json["_values"] = nlohmann::ordered_json::array();
  for (const auto& [name, text] : records) {
    json["_keys"].push_back(name);
    json["_values"].push_back(text);
  }
  // With the replace handler, invalid UTF-8 in a record becomes the replacement character; the
  // default handler would throw and stop the save of the whole group.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ------------------------------------------------------------------ files

bool SaveGameManager::SaveToFile(const std::string& fileName, std::string data, bool hasBackup) {
  const engine::DataFolder* folder = Folder();
  if (!folder) {
    engine::Log::Error("No data folder; save file not written");
    return false;
  }
  if (hasBackup) {
    // Only a readable file becomes the backup: a damaged one must not push out the
    // last good copy.
    if (auto current = folder->Read(fileName)) {
      std::string plain = *current;
      SimpleObfuscate(plain);
      if (ParseGroup(plain) && !folder->WriteAtomic(BACKUP_PREFIX + fileName, *current))
        engine::Log::Warning("Backup of save file " + fileName + " not written");
    }
  }
  SimpleObfuscate(data);
  if (!folder->WriteAtomic(fileName, data)) {
    engine::Log::Error("Save file " + fileName + " not written");
    return false;
  }
  return true;
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup) {
  const engine::DataFolder* folder = Folder();
  if (!folder) return false;
  auto bytes = folder->Read(fileName);
  // The backup is tried only when the main file gives no bytes. On failure the caller's string is
  // left untouched.
  if (!bytes && hasBackup) bytes = folder->Read(BACKUP_PREFIX + fileName);
  if (!bytes) return false;
  data = std::move(*bytes);
  SimpleObfuscate(data);
  return true;
}

std::optional<std::map<std::string, std::string>> SaveGameManager::ReadGroupFile(
    const std::string& fileName) {
  const engine::DataFolder* folder = Folder();
  auto bytes = folder ? folder->Read(fileName) : std::nullopt;
  if (!bytes) return std::nullopt;
  SimpleObfuscate(*bytes);
  return ParseGroup(*bytes);
}

// ------------------------------------------------------------------ groups

bool SaveGameManager::SaveGroup(const Group& group, const std::string& fileName, bool hasBackup) {
  bool changed = std::any_of(group.begin(), group.end(),
                             [](const auto& e) { return e.second->DataChanged(); });
  // One changed record rewrites them all, because the file is replaced as a whole: leaving out the
  // unchanged ones would lose them. An empty group has nothing changed and writes no file.
  if (!changed) return true;
  std::map<std::string, std::string> records;
  for (const auto& [name, data] : group) records[name] = data->GetData();
  if (!SaveToFile(fileName, FormatGroup(records), hasBackup)) return false;
  for (const auto& [name, data] : group) data->SetDataChanged(false);
  return true;
}

void SaveGameManager::LoadGroup(const Group& group, const std::string& fileName) {
  const engine::DataFolder* folder = Folder();
  const std::string backup = BACKUP_PREFIX + fileName;
  auto records = ReadGroupFile(fileName);
  // ReadGroupFile answers nullopt for absent and damaged files alike, so Exists separates a first
  // start, which is silent, from damage, which is logged.
  if (!records && folder) {
    bool mainExists = folder->Exists(fileName);
    records = ReadGroupFile(backup);
    if (records && mainExists)
      engine::Log::Warning("Save file " + fileName + " is damaged; loaded its backup");
    if (!records && (mainExists || folder->Exists(backup)))
      engine::Log::Warning("Save file " + fileName + " is unreadable; its records start empty");
  }
  // SetData may register or unregister components: walk a copy, skip what left.
  Group snapshot = group;
  for (const auto& [name, data] : snapshot) {
    auto now = group.find(name);
    // Also skips a name that now belongs to another component. Components added during the walk
    // are not in the snapshot and get no text from this call.
    if (now == group.end() || now->second != data) continue;
    std::string text;
    if (records) {
      auto it = records->find(name);
      if (it != records->end()) text = it->second;
    }
    data->SetData(text);
  }
}

bool SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
  bool ok = true;
  // SaveGroup stands left of && so that it runs even after an earlier failure; a failed mandatory
  // group does not keep the optional one from being written.
  if (mandatory) ok = SaveGroup(mMandatory, MANDATORY_SAVE_NAME, hasBackup) && ok;
  if (optional) ok = SaveGroup(mOptional, OPTIONAL_SAVE_NAME, hasBackup) && ok;
  SaveHealth::NoteContainerSave(ok);
  return ok;
}

void SaveGameManager::Load(bool mandatory, bool optional) {
  if (mandatory) LoadGroup(mMandatory, MANDATORY_SAVE_NAME);
  if (optional) LoadGroup(mOptional, OPTIONAL_SAVE_NAME);
}

bool SaveGameManager::SaveChanged() { return Save(true, true, true); }

void SaveGameManager::OnApplicationPause(bool paused) {
  if (paused) SaveChanged();
}
