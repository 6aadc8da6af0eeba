#include "core/SaveLoadManager.h"

#include "core/CardListManager.h"
#include "core/ClockController.h"
#include "core/DragableObject.h"
#include "core/GameEvents.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/ObjectLoader.h"
#include "core/TutorialManager.h"
#include "core/WallManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "services/analytics/TrackingManager.h"

#include <cmath>
#include <cstdint>
#include <map>

using engine::Log;
using engine::Vec3;
using Json = nlohmann::ordered_json;

namespace {

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Numbers are stored as the float widened to double: the text then holds enough
// digits to give back the same double, and narrowing it gives the same float.
double Widen(float v) { return static_cast<double>(v); }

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

bool ReadObject(const Json& entry, int catalogueSize, SaveLoadManager::SavedObject* out, std::string* why) {
  if (!entry.is_object()) {
    *why = "an object entry is not a JSON object";
    return false;
  }
  const double c = SaveLoadManager::MAX_SAVED_COORDINATE;
  const double a = SaveLoadManager::MAX_SAVED_ANGLE;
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
  if (present == 0) return true;
  engine::Quat q;
  float* fields[] = {&q.x, &q.y, &q.z, &q.w};
  for (int i = 0; i < 4; ++i) {
    if (!entry.contains(parts[i])) {
      *why = std::string("\"") + parts[i] + "\" is missing";
      return false;
    }
    if (!ReadFloat(entry, parts[i], -1.0001, 1.0001, fields[i], why)) return false;
  }
  if (std::fabs(engine::Quat::Dot(q, q) - 1.0f) > 1e-3f) {
    *why = "the rotation is not a unit quaternion";
    return false;
  }
  out->exactRotation = q;
  return true;
}

}  // namespace

void SaveLoadManager::Start() { _gameManager = GameManager::I(); }

// ------------------------------------------------------------------ saving

void SaveLoadManager::CheckAndSaveGame() {
  GameManager* gm = _gameManager ? _gameManager : GameManager::I();
  if (!gm) return;
  GameLogicController* logic = GameLogicController::I();
  ClockController* clock = gm->GetClockController();
  bool complete = logic && logic->IsComplete();
  bool timeUp = clock && clock->IsTimeUp();
  Log::Info(std::string("_gameManager.IsStarted: ") + TrueFalse(gm->IsStarted()));
  Log::Info(std::string("_gameManager.IsComplete: ") + TrueFalse(complete));
  Log::Info(std::string("_gameManager.IsSpawning: ") + TrueFalse(gm->IsSpawning()));
  Log::Info("_gameManager.CurrentLevel: " + std::to_string(gm->CurrentLevel()));
  Log::Info(std::string("_gameManager.ClockController.IsTimeUp: ") + TrueFalse(timeUp));
  if (gm->IsStarted() && !complete && !gm->IsSpawning() && gm->CurrentLevel() > 0 && !timeUp)
    UpdateGameData();
  // Leaving the game is a save point: what the store holds only in memory is tried again.
  GameData::SavePoint();
}

void SaveLoadManager::UpdateGameData() {
  Log::Info("Update Game Data");
  GameManager* gm = _gameManager ? _gameManager : GameManager::I();
  ClockController* clock = ClockController::I();
  GameEvents* events = GameEvents::I();
  Json data = Json::object();
  data["remainTime"] = Widen(clock ? clock->RemainTime() : 0.0f);
  data["maxTime"] = Widen(clock ? clock->MAXTime() : 0.0f);
  data["starCount"] = events ? events->StarCount() : 0;
  data["objectCount"] = gm ? gm->ObjectCount() : 0;
  if (GameLogicController* logic = GameLogicController::I()) {
    Json objects = Json::array();
    for (DragableObject* d : logic->DragableObjects()) {
      if (!d) continue;
      engine::Transform& t = d->transform();
      Vec3 p = t.position();
      Vec3 r = t.localEulerAngles();
      engine::Quat q = t.localRotation();
      objects.push_back(Json{{"posx", Widen(p.x)},
                             {"posy", Widen(p.y)},
                             {"posz", Widen(p.z)},
                             {"rotx", Widen(r.x)},
                             {"roty", Widen(r.y)},
                             {"rotz", Widen(r.z)},
                             {"index", d->Index()},
                             {"quatx", Widen(q.x)},
                             {"quaty", Widen(q.y)},
                             {"quatz", Widen(q.z)},
                             {"quatw", Widen(q.w)}});
    }
    if (!objects.empty()) data["dragableObjs"] = std::move(objects);
  }
  if (CardListManager* cards = CardListManager::I()) {
    Json collected = Json::array();
    for (DragableObject* d : cards->list)
      if (d) collected.push_back(Json{{"index", d->Index()}});
    if (!collected.empty()) data["collectedObjects"] = std::move(collected);
  }
  currentGameData = std::move(data);
  SaveGame();
}

void SaveLoadManager::SaveGame() {
  if (!GameData::SaveGame(currentGameData.dump())) Log::Error("Unable to save gameData");
}

void SaveLoadManager::ClearSaveGame() { GameData::SaveGame(""); }

// ------------------------------------------------------------------ reading

Json SaveLoadManager::ParseText(const std::string& text) {
  if (text.size() > MAX_RECORD_BYTES) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

void SaveLoadManager::InitGameData() {
  std::string text = GameData::GetGameData();
  currentGameData = ParseText(text);
  readError_.clear();
  if (text.size() > MAX_RECORD_BYTES)
    readError_ = "the text is longer than " + std::to_string(MAX_RECORD_BYTES) + " bytes";
}

std::optional<SaveLoadManager::Record> SaveLoadManager::ReadRecord(const Json& data, int catalogueSize,
                                                                   std::string* why) {
  std::string scratch;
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

bool SaveLoadManager::IsPlayable(const Record& record, const std::optional<Field>& field, std::string* why) {
  std::map<int, int> perModel;
  for (const SavedObject& o : record.dragableObjs) {
    ++perModel[o.index];
    const engine::Vec3& p = o.position;
    bool inside = p.y >= -MAX_FIELD_OVERHANG && p.y <= MAX_PILE_HEIGHT;
    if (field)
      inside = inside && p.x >= field->left - MAX_FIELD_OVERHANG && p.x <= field->right + MAX_FIELD_OVERHANG &&
               p.z >= field->bottom - MAX_FIELD_OVERHANG && p.z <= field->top + MAX_FIELD_OVERHANG;
    if (!inside) {
      *why = "an object of model " + std::to_string(o.index) + " lies outside the field";
      return false;
    }
  }
  for (const auto& [model, count] : perModel) {
    if (count % 2 != 0) {
      *why = "model " + std::to_string(model) + " has " + std::to_string(count) + " objects, which cannot all pair up";
      return false;
    }
  }
  return true;
}

// ------------------------------------------------------------------ restoring

void SaveLoadManager::StartFreshLevel(const std::string& why) {
  Log::Warning("Unable to restore gameData: " + why);
  // A record that cannot be restored now never will be; dropping it keeps the home
  // screen from offering it again.
  ClearSaveGame();
  currentGameData = Json::object();
  readError_.clear();
  if (GameManager* gm = _gameManager ? _gameManager : GameManager::I()) gm->StartNewLevel(false);
}

void SaveLoadManager::ClearField() {
  GameManager* gm = _gameManager;
  GameLogicController* logic = GameLogicController::I();
  if (TutorialManager* tut = TutorialManager::I()) tut->tutorialIndex = 0;
  gm->SetIsSpawning(true);
  gm->SetMouseState(false);
  gm->OnStartNewLevel();
  if (logic) {
    logic->SetCurrentDragableObject(nullptr);
    logic->SetCurrentSelectedObject(nullptr);
  }
  gm->SetDisableTouch(false);
  if (logic) logic->DeSpawnDraggableObjects();
  if (CardListManager* cards = CardListManager::I()) cards->ClearList(false);
  if (logic) logic->SetIsComplete(false);
}

void SaveLoadManager::RestoreObjects(const Record& record, int startIndex) {
  GameLogicController* logic = GameLogicController::I();
  ObjectLoader* loader = ObjectLoader::I();
  if (!logic || !loader) return;
  const auto& mainList = loader->GetPrefabs();
  const auto& newList = loader->GetTempPrefabs();
  for (const SavedObject& o : record.dragableObjs) {
    // Taken from the pool and prepared exactly as the spawner does, then shown in
    // place: no fly-in and no vibration, and free to settle under physics.
    DragableObject* d = logic->SpawnModel(o.index, mainList, newList, startIndex);
    if (!d) continue;
    engine::Transform& t = d->transform();
    t.SetPosition(o.position);
    if (o.exactRotation)
      t.SetLocalRotation(*o.exactRotation);
    else
      t.SetLocalEulerAngles(o.rotation);
    d->InitStep2(o.position, nullptr, false, 0, false);
    d->UpdateConstraints();
  }
}

void SaveLoadManager::RestoreCollected(const Record& record, int startIndex) {
  if (!FirebaseRemoteConfigMgr::enableCollection) return;
  ObjectLoader* loader = ObjectLoader::I();
  if (!loader) return;
  const auto& mainList = loader->GetPrefabs();
  int p = static_cast<int>(mainList.size());
  for (int g : record.collectedObjects) {
    Log::Info(std::to_string(g));
    if (p == 0) continue;
    engine::GameObject* templ = mainList[static_cast<size_t>((g % p + startIndex % p + p) % p)];
    // The collected row does not yet exist as a place to put copies (nor a way to
    // hand them back to the pool), so an entry is only checked and named here.
    Log::Info("collected " + templ->name());
  }
}

void SaveLoadManager::RestoreGame() {
  if (!_gameManager) _gameManager = GameManager::I();
  GameManager* gm = _gameManager;
  if (!gm) return;
  GameLogicController* logic = GameLogicController::I();
  ObjectLoader* loader = ObjectLoader::I();
  int catalogueSize =
      loader ? static_cast<int>(loader->GetPrefabs().size() + loader->GetTempPrefabs().size()) : 0;

  // Everything is checked before the field is touched: a refused record leaves the
  // game exactly as a player without a save would find it.
  std::string why;
  std::optional<Record> record = ReadRecord(currentGameData, catalogueSize, &why);
  if (!readError_.empty()) why = readError_;
  int level = GameData::GetCurrentLevel();
  if (record && level < 0) {
    record.reset();
    why = "the stored level is negative";
  }
  std::optional<Field> field;
  if (WallManager* walls = WallManager::I(); walls && walls->measured())
    field = Field{walls->LeftLimit(), walls->RightLimit(), walls->BotLimit(), walls->TopLimit()};
  if (record && level > 0 && !IsPlayable(*record, field, &why)) record.reset();
  if (!record) {
    StartFreshLevel(why);
    return;
  }

  ClearField();
  gm->SetCurrentLevel(level);
  if (GameEvents* events = GameEvents::I()) events->OnStartNewLevel();
  if (loader) loader->CheckAndMergePrefabsAndTempPrefabs();

  if (level == 0) {
    if (logic) logic->SpawnTutorial();
    TrackingManager::I()->TrackEvent("StartTutorial");
    gm->SetIsSpawning(false);
    return;
  }

  gm->SetObjectCount(record->objectCount);
  int startIndex = GameData::GetCurrentStartIndex();
  RestoreObjects(*record, startIndex);
  RestoreCollected(*record, startIndex);
  if (ClockController* clock = ClockController::I()) clock->Init(record->remainTime, record->maxTime);
  if (GameEvents* events = GameEvents::I()) events->SetStarCount(record->starCount);
  if (TutorialManager* tut = TutorialManager::I()) tut->isStartTutorial = false;
  if (logic) logic->UpdatePairCount();
  gm->SetIsSpawning(false);

  if (!logic) return;
  auto& live = logic->DragableObjects();
  if (!live.empty()) {
    Log::Warning("First Index: " + std::to_string(live.front()->Index()));
    Log::Warning("Last Index: " + std::to_string(live.back()->Index()));
  }
  // A record taken between the last match and its re-check holds no pair any more.
  // No match is left to run that re-check, so the level would sit until time-up
  // although the player matched everything: run the re-check now instead.
  if (logic->PairCount() == 0) logic->OnDragableObjectsRemove();
}
