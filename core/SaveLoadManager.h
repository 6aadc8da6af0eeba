#pragma once

#include "core/Constant.h"
#include "core/SavedLevelRecord.h"
#include "engine/core/Math.h"
#include "foundation/MonoSingleton.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class GameManager;

// Keeps a level in progress across leaving the app, an ad or going home: the field
// (every live object's pose and model number), the clock, the level's stars, the
// pair count and the collected row go into one JSON record under "gameData", and
// the home screen's Play rebuilds the level from it. A scene-wide singleton.
//
// The record is outside input when it is read back (an older build, a damaged or
// edited store), so it is checked whole before anything on the field changes: a
// record that fails the checks is dropped with a log line and a fresh level starts.
class SaveLoadManager : public MonoSingleton<SaveLoadManager> {
 public:
  // The record's reading and its limits (SavedLevelRecord).
  static constexpr int MAX_SAVED_OBJECTS = SavedLevelRecord::MAX_SAVED_OBJECTS;
  static constexpr int MAX_SAVED_COLLECTED = SavedLevelRecord::MAX_SAVED_COLLECTED;
  static constexpr size_t MAX_RECORD_BYTES = SavedLevelRecord::MAX_RECORD_BYTES;
  using SavedObject = SavedLevelRecord::SavedObject;
  using Record = SavedLevelRecord::Record;
  using Field = SavedLevelRecord::Field;

  // After a match the record is written again a little later, once the field has been
  // recounted (so the level's last match finds it complete and writes nothing), and never
  // sooner than MIN_SAVE_INTERVAL after the last write: a crash or a kill mid-level
  // loses at most the last moments of play.
  static constexpr float SAVE_DELAY_AFTER_MATCH = 0.5f;
  static constexpr float MIN_SAVE_INTERVAL = 2.0f;

  void Start() override;
  void Update() override;

  // Saves when a level of this run is under way and may be resumed.
  void CheckAndSaveGame();
  // A pair was matched: a save is due soon (see SAVE_DELAY_AFTER_MATCH).
  void SaveSoonAfterMatch();
  // Builds the record of the field as it is now and stores it.
  void UpdateGameData();
  // Stores the text of currentGameData as it is.
  void SaveGame();
  // No unfinished level any more.
  void ClearSaveGame();
  // currentGameData := the stored record, parsed.
  void InitGameData();
  // Rebuilds the level of currentGameData, or starts a fresh level when the record
  // is refused.
  void RestoreGame();

  static std::optional<Record> ReadRecord(const nlohmann::ordered_json& data, int catalogueSize,
                                          std::string* why) {
    return SavedLevelRecord::Read(data, catalogueSize, why);
  }
  static nlohmann::ordered_json ParseText(const std::string& text) { return SavedLevelRecord::ParseText(text); }

  nlohmann::ordered_json currentGameData = nlohmann::ordered_json::object();

 private:
  void StartFreshLevel(const std::string& why);
  void ClearField();
  void RestoreObjects(const Record& record, int startIndex);
  void RestoreCollected(const Record& record, int startIndex);

  bool SaveAllowed() const;

  GameManager* _gameManager = nullptr;
  std::string readError_;
  // Real time of the save a match asked for (negative: none), and of the last write.
  double saveDueAt_ = -1;
  double lastSaveAt_ = -1e9;  // why InitGameData could not even parse the stored text
};
