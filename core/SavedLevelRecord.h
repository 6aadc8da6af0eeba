#pragma once

#include "core/Constant.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The unfinished-level record as read back from the store ("gameData"): outside
// input (an older build, a damaged or edited store), so every member is checked
// against the limits below before the field is touched, and a record that could
// not be played to its clear is refused as well.
class SavedLevelRecord {
 public:
  // ----- limits of a record that is accepted on reading. Each is far beyond what
  // a real level writes, so no genuine record is ever refused.
  // A full level of the largest pair count holds twice as many objects.
  static constexpr int MAX_SAVED_OBJECTS = 2 * Constant::MAX_LEVEL_OBJECT_COUNT;
  // One collected object per matched pair.
  static constexpr int MAX_SAVED_COLLECTED = Constant::MAX_LEVEL_OBJECT_COUNT;
  // The field is about 10 x 12 units around the origin; anything beyond this box
  // is not a pose an object of the pile can have.
  static constexpr float MAX_SAVED_COORDINATE = 1000;
  // The engine writes angles in [0, 360); other writers may use (-180, 180].
  static constexpr float MAX_SAVED_ANGLE = 3600;
  // Clock values: a debug level has a day on the clock; continues and boosters
  // add minutes.
  static constexpr float MAX_SAVED_SECONDS = 1.0e6f;
  static constexpr int MAX_SAVED_STARS = 1000000;
  // A full record of MAX_SAVED_OBJECTS objects is about 50 KB of text.
  static constexpr size_t MAX_RECORD_BYTES = 512 * 1024;

  // The checked contents of a record.
  struct SavedObject {
    engine::Vec3 position;
    engine::Vec3 rotation;  // local Euler angles, degrees
    int index = 0;          // model number
    // The exact rotation, which Euler angles cannot carry bit for bit; records without it
    // (older ones) are restored from the angles.
    std::optional<engine::Quat> exactRotation;
  };
  struct Record {
    float remainTime = 0;
    float maxTime = 0;
    int starCount = 0;
    int objectCount = 0;
    std::vector<SavedObject> dragableObjs;
    std::vector<int> collectedObjects;  // model numbers, row order
  };

  // Checks a parsed record against the limits above and a catalogue of
  // `catalogueSize` models. Null, with the reason in `why`, when it is refused.
  static std::optional<Record> Read(const nlohmann::ordered_json& data, int catalogueSize,
                                          std::string* why);
  // Whether a checked record gives a level that can be played and cleared: every
  // object inside the field (`field`: x and z limits of the floor; an object rests
  // up to MAX_FIELD_OVERHANG past a wall's inner face and up to MAX_PILE_HEIGHT
  // high) and every model an even number of times, so that all of them pair up.
  struct Field {
    float left, right, bottom, top;
  };
  static constexpr float MAX_FIELD_OVERHANG = 1.5f;
  static constexpr float MAX_PILE_HEIGHT = 60;
  static bool IsPlayable(const Record& record, const std::optional<Field>& field, std::string* why);
  // Parses stored text; a discarded value when it is too long or not JSON.
  static nlohmann::ordered_json ParseText(const std::string& text);

};
