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
#include "engine/time/Time.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>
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

}  // namespace

void SaveLoadManager::Start() { _gameManager = GameManager::I(); }

void SaveLoadManager::Update() {
  if (saveDueAt_ < 0 || engine::Time::unscaledTime() < saveDueAt_) return;
  saveDueAt_ = -1;
  if (SaveAllowed()) UpdateGameData();
}

void SaveLoadManager::SaveSoonAfterMatch() {
  if (saveDueAt_ >= 0) return;  // the pending save will see this match too
  saveDueAt_ = std::max(engine::Time::unscaledTime() + SAVE_DELAY_AFTER_MATCH, lastSaveAt_ + MIN_SAVE_INTERVAL);
}

bool SaveLoadManager::SaveAllowed() const {
  GameManager* gm = _gameManager ? _gameManager : GameManager::I();
  if (!gm) return false;
  GameLogicController* logic = GameLogicController::I();
  ClockController* clock = gm->GetClockController();
  return gm->IsStarted() && !(logic && logic->IsComplete()) && !gm->IsSpawning() && gm->CurrentLevel() > 0 &&
         !(clock && clock->IsTimeUp());
}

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
  if (SaveAllowed()) UpdateGameData();
  // Leaving the game is a save point: what the store holds only in memory is tried again.
  GameData::SavePoint();
}

void SaveLoadManager::UpdateGameData() {
  Log::Info("Update Game Data");
  lastSaveAt_ = engine::Time::unscaledTime();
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
    for (const CardListManager::Card& card : cards->Cards()) collected.push_back(Json{{"index", card.index}});
    if (!collected.empty()) data["collectedObjects"] = std::move(collected);
  }
  currentGameData = std::move(data);
  SaveGame();
}

void SaveLoadManager::SaveGame() {
  if (!GameData::SaveGame(currentGameData.dump())) Log::Error("Unable to save gameData");
}

void SaveLoadManager::ClearSaveGame() {
  GameData::SaveGame("");
  // The level has ended (cleared or out of time): a save point.
  GameData::SavePoint();
}

// ------------------------------------------------------------------ reading

void SaveLoadManager::InitGameData() {
  std::string text = GameData::GetGameData();
  currentGameData = ParseText(text);
  readError_.clear();
  if (text.size() > MAX_RECORD_BYTES)
    readError_ = "the text is longer than " + std::to_string(MAX_RECORD_BYTES) + " bytes";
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
  if (TutorialManager* tut = TutorialManager::I()) {
    tut->tutorialIndex = 0;
    // A tutorial showing when the level was left ends with it (the restored level never
    // starts one).
    tut->StopTutorial();
  }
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
  CardListManager* cards = CardListManager::I();
  if (!loader || !cards) return;
  const auto& mainList = loader->GetPrefabs();
  int p = static_cast<int>(mainList.size());
  for (int g : record.collectedObjects) {
    Log::Info(std::to_string(g));
    if (p == 0) continue;
    engine::GameObject* templ = mainList[static_cast<size_t>((g % p + startIndex % p + p) % p)];
    cards->AddRestored(templ, g, record.objectCount);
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
  if (record && level > 0 && !SavedLevelRecord::IsPlayable(*record, field, &why)) record.reset();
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
