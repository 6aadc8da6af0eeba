/*
 * Turns stored text into a checked Record in three steps: ParseText makes JSON of it, Read checks
 * types and ranges, and IsPlayable checks that the level can be finished. The Read helpers share
 * one convention: they return failure with the reason in why, and the first failure ends the
 * reading, so why names the first problem found. Nothing is repaired or skipped, and one bad entry
 * refuses the whole record.
 */
#include "core/SavedLevelRecord.h"

#include <cmath>
#include <cstdint>
#include <map>

using Json = nlohmann::ordered_json;

namespace {

// A member read as a float: absent reads as 0; present it must be a finite number
// within [lo, hi].
bool ReadFloat(const Json& node, const char* key, double lo, double hi, float* out, std::string* why) {
  auto it = node.find(key);
  if (it == node.end()) {
    *out = 0;
    return true;
  }
  if (!it->is_number()) {
    *why = std::string("\"") + key + "\" is not a number";
    return false;
  }
  double v = it->get<double>();
  // NaN compares false with both limits, so the range tests alone would let it through.
  if (!std::isfinite(v) || v < lo || v > hi) {
    *why = std::string("\"") + key + "\" is out of range";
    return false;
  }
  *out = static_cast<float>(v);
  return true;
}

// A member read as an integer: absent reads as 0; present it must be a whole JSON
// number within [lo, hi] (a fraction is a wrong type, not something to round).
bool ReadInt(const Json& node, const char* key, int lo, int hi, int* out, std::string* why) {
  auto it = node.find(key);
  if (it == node.end()) {
    *out = 0;
    // An empty catalogue makes the index range 0 to -1, so a missing index is refused there
    // instead of passing as model 0.
    if (lo <= 0 && 0 <= hi) return true;
    *why = std::string("\"") + key + "\" is missing";  // and 0 names no model
    return false;
  }
  if (!it->is_number_integer()) {
    *why = std::string("\"") + key + "\" is not an integer";
    return false;
  }
  bool inRange;
  if (it->is_number_unsigned()) {
    uint64_t v = it->get<uint64_t>();
    // hi is tested for its sign first, because -1 cast to unsigned would become the largest value
    // and admit everything. The value is compared as unsigned before any cast to signed:
    // 18446744073709551615 would otherwise turn into -1.
    inRange = hi >= 0 && v <= static_cast<uint64_t>(hi) && static_cast<int64_t>(v) >= lo;
  } else {
    int64_t v = it->get<int64_t>();
    inRange = v >= lo && v <= hi;
  }
  if (!inRange) {
    *why = std::string("\"") + key + "\" is out of range";
    return false;
  }
  *out = static_cast<int>(it->get<int64_t>());
  return true;
}

// An optional array member: absent reads as empty.
const Json* ReadArray(const Json& node, const char* key, size_t maxSize, bool* ok, std::string* why) {
  auto it = node.find(key);
  *ok = true;
  // Null has two meanings, told apart by ok: true for an absent member, false for a refused one. A
  // non-null result points into node and is valid only as long as node is left unchanged.
  if (it == node.end()) return nullptr;
  if (!it->is_array()) {
    *why = std::string("\"") + key + "\" is not an array";
    *ok = false;
    return nullptr;
  }
  if (it->size() > maxSize) {
    *why = std::string("\"") + key + "\" has too many entries";
    *ok = false;
    return nullptr;
  }
  return &*it;
}

bool ReadObject(const Json& entry, int catalogueSize, SavedLevelRecord::SavedObject* out, std::string* why) {
  if (!entry.is_object()) {
    *why = "an object entry is not a JSON object";
    return false;
  }
  const double c = SavedLevelRecord::MAX_SAVED_COORDINATE;
  const double a = SavedLevelRecord::MAX_SAVED_ANGLE;
  // The chain stops at the first bad member. A catalogue of 12 models accepts index 0 to 11.
  bool ok = ReadFloat(entry, "posx", -c, c, &out->position.x, why) &&
            ReadFloat(entry, "posy", -c, c, &out->position.y, why) &&
            ReadFloat(entry, "posz", -c, c, &out->position.z, why) &&
            ReadFloat(entry, "rotx", -a, a, &out->rotation.x, why) &&
            ReadFloat(entry, "roty", -a, a, &out->rotation.y, why) &&
            ReadFloat(entry, "rotz", -a, a, &out->rotation.z, why) &&
            ReadInt(entry, "index", 0, catalogueSize - 1, &out->index, why);
  if (!ok) return false;
  // The optional exact rotation: all four parts, a unit quaternion, or the entry is refused.
  const char* parts[] = {"quatx", "quaty", "quatz", "quatw"};
  int present = 0;
  for (const char* p : parts) present += entry.contains(p);
  // Without any quaternion part exactRotation stays unset, which tells the restore to use the
  // Euler angles. With one to three parts, the loop below refuses the entry and names the first
  // one missing.
  if (present == 0) return true;
  engine::Quat q;
  float* fields[] = {&q.x, &q.y, &q.z, &q.w};
  for (int i = 0; i < 4; ++i) {
    if (!entry.contains(parts[i])) {
      *why = std::string("\"") + parts[i] + "\" is missing";
      return false;
    }
    // The limits sit slightly beyond 1 so that rounding in a stored part does not refuse the
    // entry.
    if (!ReadFloat(entry, parts[i], -1.0001, 1.0001, fields[i], why)) return false;
  }
  // Parts that are each in range can still be no rotation: four zeros give 0 and four ones give 4,
  // while four halves give 1 and pass.
  if (std::fabs(engine::Quat::Dot(q, q) - 1.0f) > 1e-3f) {
    *why = "the rotation is not a unit quaternion";
    return false;
  }
  out->exactRotation = q;
  return true;
}

}  // namespace

Json SavedLevelRecord::ParseText(const std::string& text) {
  // The length is checked before parsing, so an oversized text costs no parsing work. A text of
  // exactly the limit is still parsed.
  if (text.size() > MAX_RECORD_BYTES) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

std::optional<SavedLevelRecord::Record> SavedLevelRecord::Read(const Json& data, int catalogueSize,
                                                                   std::string* why) {
  std::string scratch;
  // The helpers write through why without a test, so a caller's null is replaced here.
  if (!why) why = &scratch;
  if (data.is_discarded()) {
    *why = "the text is not a JSON record";
    return std::nullopt;
  }
  if (!data.is_object()) {
    *why = "the record is not a JSON object";
    return std::nullopt;
  }
  Record r;
  if (!ReadFloat(data, "remainTime", 0, MAX_SAVED_SECONDS, &r.remainTime, why) ||
      !ReadFloat(data, "maxTime", 0, MAX_SAVED_SECONDS, &r.maxTime, why) ||
      !ReadInt(data, "starCount", 0, MAX_SAVED_STARS, &r.starCount, why) ||
      !ReadInt(data, "objectCount", 0, Constant::MAX_LEVEL_OBJECT_COUNT, &r.objectCount, why))
    return std::nullopt;

  bool ok = true;
  if (const Json* objects = ReadArray(data, "dragableObjs", MAX_SAVED_OBJECTS, &ok, why)) {
    r.dragableObjs.reserve(objects->size());
    for (const Json& entry : *objects) {
      SavedObject o;
      if (!ReadObject(entry, catalogueSize, &o, why)) return std::nullopt;
      r.dragableObjs.push_back(o);
    }
  }
  // The block above is also passed over when the array was refused; ok tells that case from an
  // absent array, which leaves the list empty.
  if (!ok) return std::nullopt;
  if (const Json* collected = ReadArray(data, "collectedObjects", MAX_SAVED_COLLECTED, &ok, why)) {
    for (const Json& entry : *collected) {
      int g = 0;
      if (!entry.is_object()) {
        *why = "a collected entry is not a JSON object";
        return std::nullopt;
      }
      if (!ReadInt(entry, "index", 0, catalogueSize - 1, &g, why)) return std::nullopt;
      r.collectedObjects.push_back(g);
    }
  }
  if (!ok) return std::nullopt;
  return r;
}

bool SavedLevelRecord::IsPlayable(const Record& record, const std::optional<Field>& field, std::string* why) {
  std::map<int, int> perModel;
  for (const SavedObject& o : record.dragableObjs) {
    ++perModel[o.index];
    const engine::Vec3& p = o.position;
    bool inside = p.y >= -MAX_FIELD_OVERHANG && p.y <= MAX_PILE_HEIGHT;
    // Without measured walls only the height is checked. With left = -5 and right = 5, x may run
    // from -6.5 to 6.5.
    if (field)
      inside = inside && p.x >= field->left - MAX_FIELD_OVERHANG && p.x <= field->right + MAX_FIELD_OVERHANG &&
               p.z >= field->bottom - MAX_FIELD_OVERHANG && p.z <= field->top + MAX_FIELD_OVERHANG;
    if (!inside) {
      *why = "an object of model " + std::to_string(o.index) + " lies outside the field";
      return false;
    }
  }
  for (const auto& [model, count] : perModel) {
    // Three objects of model 4 would leave one without a partner. A record with no objects passes,
    // since there is no count to fail.
    if (count % 2 != 0) {
      *why = "model " + std::to_string(model) + " has " + std::to_string(count) + " objects, which cannot all pair up";
      return false;
    }
  }
  return true;
}

