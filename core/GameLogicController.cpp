/*
 * Runs a level's field: it spawns objects in pairs, turns touches into picks, matches pairs and
 * decides when the level is cleared. A touch goes through PickAtScreen to CheckAndMatch, whose
 * result tells the pointer handlers whether to switch objects or let go; a match comes back
 * through the object's OnDeselect into Match. Match takes the pair off dragableObjects at once and
 * animates it, and 0.4 seconds later OnDragableObjectsRemove recounts what is left. The held
 * object and the selected object are tracked separately, and the order in which they change
 * decides which branch OnDeselect takes.
 */
#include "core/GameLogicController.h"

#include <algorithm>

#include "core/CardListManager.h"
#include "core/ClockController.h"
#include "core/ComboManager.h"
#include "core/Constant.h"
#include "core/GameEvents.h"
#include "core/DragableObject.h"
#include "core/GameManager.h"
#include "core/LevelHelper.h"
#include "core/MagnetManager.h"
#include "core/ObjectLoader.h"
#include "core/SaveLoadManager.h"
#include "core/TutorialManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "foundation/GPoolManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/AudioSystem.h"
#include "ui/ParticleMatchManager.h"
#include "ui/SoundSpawnObjects.h"
#include "ui/VibrateManager.h"

using engine::DOTween;
using engine::GameObject;
using engine::Log;
using engine::Vec3;
using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;

namespace {
// Null in gives null out, so a pick that hit nothing can be passed straight through.
DragableObject* AsDragable(GameObject* go) { return go ? go->GetComponent<DragableObject>() : nullptr; }
TutorialManager* Tutorial() { return TutorialManager::I(); }
}  // namespace

void GameLogicController::Awake() { dragableObjects.clear(); }

// The first pile's position is remembered here because the end of a spawn moves the pile back to
// it.
void GameLogicController::Start() {
  layerMask_ = 1 << kDragableLayer;
  _gameManager = GameManager::I();
  CameraMain = _gameManager->CameraMain;
  if (auto* first = Piles.empty() ? nullptr : Piles[0].get()) OriginalPilePos = first->position();
  if (auto* parent = PileParent.get()) parent->SetActive(false);
}

// ------------------------------------------------------------------ picking

GameObject* GameLogicController::GetClickedObject() { return PickAtScreen(scene().input().mousePosition()); }

// Gives a point only if a pick there would return this very object, so one that is inactive, off
// screen or covered by another yields nothing.
std::optional<engine::Vec2> GameLogicController::VisibleScreenPoint(DragableObject* d) {
  engine::Camera* cam = CameraMain.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam || !d || !d->gameObject().activeInHierarchy()) return std::nullopt;
  Vec3 s = cam->WorldToScreenPoint(d->transform().position());
  const auto& display = scene().display();
  if (s.x < 0 || s.y < 0 || s.x > static_cast<float>(display.width()) || s.y > static_cast<float>(display.height()))
    return std::nullopt;
  engine::Vec2 p{s.x, s.y};
  if (PickAtScreen(p) != &d->gameObject()) return std::nullopt;
  return p;
}

// Tries an exact ray of length 20 first, then forgives a near miss with a sphere of radius 0.4.
// Both use layerMask_, which Start must have set.
GameObject* GameLogicController::PickAtScreen(engine::Vec2 pointer) {
  engine::Camera* cam = CameraMain.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return nullptr;
  engine::RaycastHit hit;
  engine::Ray ray = cam->ScreenPointToRay(pointer);
  if (engine::Physics::Raycast(ray, hit, 20, layerMask_) && hit.collider &&
      hit.collider->gameObject().CompareTag("Dragable"))
    return &hit.collider->gameObject();
  // The depth passed is the camera's height, so for a camera looking straight down the point lies
  // at y = 0. If the sphere touches several objects, the first in the result is taken, not the
  // nearest.
  Vec3 floor = cam->ScreenToWorldPoint({pointer.x, pointer.y, cam->transform().position().y});
  std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(floor, 0.4f, layerMask_);
  return found.empty() ? nullptr : &found.front()->gameObject();
}

void GameLogicController::TurnHeld() {
  if (currentDragableObject) currentDragableObject->_Update();
}

// While the mouse state is set, sliding onto another object lets go of the held one and takes up
// the new one; no match is tried on this path.
void GameLogicController::OnUpdate() {
  if (_gameManager->MouseState()) {
    target = GetClickedObject();
    DragableObject* picked = AsDragable(target);
    if (picked && picked != currentDragableObject) {
      // OnDeselect clears currentDragableObject, so the new object has to be assigned after it.
      if (currentDragableObject) currentDragableObject->OnDeselect(false);
      currentDragableObject = picked;
      picked->OnDrag();
      currentSelectedObject = picked;
      if (TutorialManager* t = Tutorial()) t->PlayAnimHand2();
      TurnHeld();
      return;
    }
    if (!picked) {
      if (currentSelectedObject) currentSelectedObject->OnDeselect(false);
      Log::Info("currentDragableObject = null");
    }
  }
  TurnHeld();
}

// Returns 2 when a match was started and 1 when the selection moved to a different object. The
// rest is -1: a first selection, the same object again, nothing held, or empty space, which also
// drops the selection.
int GameLogicController::CheckAndMatch() {
  target = GetClickedObject();
  DragableObject* d = AsDragable(target);
  if (d) {
    if (!currentSelectedObject) {
      currentSelectedObject = d;
      d->OnSelect();
      Log::Info("CheckAndMatch1");
      return -1;
    }
    if (currentSelectedObject == d) {
      Log::Info("CheckAndMatch2");
      return -1;
    }
    if (currentDragableObject) {
      if (currentDragableObject != d && currentDragableObject->Index() == d->Index()) {
        Log::Info("CheckAndMatch3");
        // The new object becomes the held one before the old selection is deselected. OnDeselect
        // then sees a held object that is not itself but has the same name, and calls Match with
        // the old one. Were the old one still held, OnDeselect would treat this as a plain release
        // and return.
        currentDragableObject = d;
        currentSelectedObject->OnDeselect(true);
        return 2;
      }
      Log::Info("CheckAndMatch4");
      // This also empties currentDragableObject. After a result of 1 the new object still has to
      // be lifted, by OnPointerUp or by OnUpdate.
      currentSelectedObject->OnDeselect(false);
      currentSelectedObject = d;
      d->OnSelect();
      return 1;
    }
    return -1;
  }
  if (currentSelectedObject) {
    currentSelectedObject->OnDeselect(false);
    currentSelectedObject = nullptr;
    Log::Info("CheckAndMatch4");
  }
  return -1;
}

void GameLogicController::OnPointerDown() {
  target = GetClickedObject();
  if (!currentDragableObject) return;
  if (&currentDragableObject->gameObject() == target) return;
  int r = CheckAndMatch();
  // Results 2 and -1 clear the mouse state, so OnUpdate does not lift whatever lies under the
  // pointer. Result 1 leaves the state as it is, and if it is set, OnUpdate lifts the newly
  // selected object.
  if (r == 2) {
    _gameManager->SetMouseState(false);
  } else if (r == -1) {
    _gameManager->SetMouseState(false);
    Log::Info("_mouseState: False");
    OnPointerUp();
  }
}

void GameLogicController::OnPointerUp() {
  int r = CheckAndMatch();
  Log::Info("resultOfCheckAndMatch: " + std::to_string(r));
  if (r == 1) {
    DragableObject* d = AsDragable(target);
    if (!d) return;
    currentDragableObject = d;
    d->OnDrag();
    currentSelectedObject = d;
    if (TutorialManager* t = Tutorial()) t->PlayAnimHand2();
  } else if (r == -1 && currentSelectedObject) {
    // If this object is the held one, OnDeselect(true) leaves it held. A single tap therefore
    // keeps an object up, and the next press decides between match, switch and release.
    currentSelectedObject->OnDeselect(true);
  }
}

void GameLogicController::DeselectObject() {
  if (currentSelectedObject) currentSelectedObject->OnDeselect(true);
}

// ------------------------------------------------------------------ matching

void GameLogicController::Match(DragableObject* dragable0) {
  Log::Info("Match");
  if (TutorialManager* t = Tutorial()) t->isStartTutorial = false;
  // dragable1 is the object held at this moment, dragable0 the one OnDeselect was called on. Both
  // references are emptied before the animation starts, so input during it begins with nothing
  // held.
  DragableObject* dragable1 = currentDragableObject;
  currentDragableObject = nullptr;
  if (currentSelectedObject && currentSelectedObject != dragable0) currentSelectedObject->OnDeselect(false);
  currentSelectedObject = nullptr;
  if (!dragable1 || !dragable0 || dragable1 == dragable0) return;
  ++totalMatches;
  if (SaveLoadManager* save = SaveLoadManager::I()) save->SaveSoonAfterMatch();

  // The pair stops being pickable and leaves the list before it moves, so hints and pair counts no
  // longer see it. InitStep1 turns the colliders on again at the next spawn.
  dragable1->BoxCollider()->SetEnabled(false);
  dragable0->BoxCollider()->SetEnabled(false);
  std::erase(dragableObjects, dragable1);
  std::erase(dragableObjects, dragable0);
  // Has to run before the moves below, because it kills the tweens already on each transform.
  dragable1->OnDropToTarget();
  dragable0->OnDropToTarget();

  engine::Transform& t0 = dragable0->transform();
  engine::Transform& t1 = dragable1->transform();
  Vec3 p0 = t0.position(), p1 = t1.position();
  // The midpoint on x and z, at a fixed height. With p0.x = -3 and p1.x = 1 the meeting x is -1,
  // s1 is 1 and s0 is -1: the pair first stops at 0 and -2, then closes in to -0.5 and -1.5.
  Vec3 meet{(p0.x + p1.x) / 2, DRAGABLE_HEIGHT, (p0.z + p1.z) / 2};
  float s1 = p1.x > meet.x ? 1.0f : -1.0f;
  float s0 = p0.x > meet.x ? 1.0f : -1.0f;

  engine::DOMove(t1, meet + Vec3{s1, 0, 0}, 0.2f);
  engine::DOMove(t0, meet + Vec3{s0, 0, 0}, 0.2f);
  dragable1->ShowOutline();
  dragable0->ShowOutline();
  engine::DOScale(t1, dragable0->OriginScale(), 0.2f).OnComplete([this] { currentSelectedObject = nullptr; });
  engine::DOScale(t0, dragable0->OriginScale(), 0.2f);
  engine::DOMove(t1, meet + Vec3{0.5f * s1, 0, 0}, 0.2f).SetDelay(0.2f).SetEase(engine::Ease::InQuart);

  ComboManager* combos = ComboManager::I();
  if (combos) {
    combos->AddCombo();
    combo = combos->combo;
  }
  AudioSystem::playEffectWithDelay("match", 1, 0.3f, false);

  int level = _gameManager->CurrentLevel();
  engine::DOMove(t0, meet + Vec3{0.5f * s0, 0, 0}, 0.2f)
      .SetDelay(0.2f)
      .SetEase(engine::Ease::InQuart)
      .OnComplete([dragable0, dragable1, level] {
        dragable0->DisableOutline();
        dragable0->DisableRig();
        GPoolManager::I()->Despawn(&dragable0->gameObject());
        dragable0->Rig()->SetIsKinematic(false);
        CardListManager* cards = CardListManager::I();
        // In collection play the card list receives the second object instead of the pool. The
        // first object has gone back to the pool either way.
        if (level != 0 && !LevelHelper::isCheating && FirebaseRemoteConfigMgr::enableCollection && cards) {
          cards->Add(dragable1);
        } else {
          dragable1->DisableOutline();
          dragable1->DisableRig();
          GPoolManager::I()->Despawn(&dragable1->gameObject());
          // The match test counted a flight for collection mode that is not played (the
          // cheat layout, no row in the scene): uncount it, or the clear would wait forever.
          if (level > 0 && FirebaseRemoteConfigMgr::enableCollection)
            if (GameManager* gm = GameManager::I()) --gm->numPlayingEffect;
        }
        if (VibrateManager* v = VibrateManager::I()) v->Haptic(HapticTypes::MediumImpact);
      });

  // Copied by value, so another match within the next 0.4 seconds cannot change the combo reported
  // for this one.
  int comboNow = combo;
  // The delay equals the two moves of 0.2 seconds, so the field is checked when the pair has met.
  DOTween::DelayedCall(0.4f, [this, meet, comboNow] {
    OnDragableObjectsRemove();
    if (_gameManager->CurrentLevel() > 1)
      if (GameEvents* events = GameEvents::I()) events->OnMatch(meet, comboNow);
    if (ParticleMatchManager* particles = ParticleMatchManager::I()) particles->PlayParticle(meet);
  }).SetTarget(static_cast<const engine::Object&>(*this));
}

void GameLogicController::OnDragableObjectsRemove() {
  int level = _gameManager->CurrentLevel();
  TutorialManager* tut = Tutorial();
  if (level == 0 && tut && tut->tutorialIndex == 1) {
    tut->tutorialIndex = 2;
    tut->ShowTutAnimation2();
  }
  // Each match doubles as the moment when objects that left the field are brought back inside.
  for (DragableObject* d : dragableObjects) {
    if (d->IsOut()) d->Relocate();
    if (level == 0) d->DisableOutline();
  }
  // Match has shortened the list since the last count. Pairs matter here, not objects: a leftover
  // without a partner does not keep the level open and is only reported as an event further down.
  UpdatePairCount();
  ClockController* clock = ClockController::I();
  if (pairCount > 0) {
    if (level > 1)
      if (GameEvents* events = GameEvents::I()) events->OnComboIncrease();
    // Asks for at least 7 objects, more than 30 on the clock and touch still enabled. The last
    // condition means a break does not turn on touch that something else had turned off.
    bool adBreak = AdsLimiter::CanShowInter(AdsLimitType::AdBreak) && dragableObjects.size() >= 7 &&
                   AdsLimiter::CanShowInter(AdsLimitType::Normal) && clock && clock->RemainTime() > 30 &&
                   !_gameManager->DisableTouch();
    if (adBreak) {
      // Touch goes off before the pending pointer is settled. It comes back at once if no
      // interstitial is ready; otherwise the closing callback restores it.
      _gameManager->SetDisableTouch(true);
      OnPointerUp();
      if (!Pelorin::Ads::AdsManager::I()->IsInterstitialAvailabie()) {
        _gameManager->SetDisableTouch(false);
      } else {
        if (SaveLoadManager* save = SaveLoadManager::I()) save->UpdateGameData();
        if (GameEvents* events = GameEvents::I())
          events->ShowAdBreak([] { GameManager::I()->SetDisableTouch(false); });
      }
    }
    return;
  }
  // If the last two pairs are matched 0.1 seconds apart, both delayed checks find no pairs,
  // because Match removes them at once. The first check clears the level and isComplete stops the
  // second. A level whose time is up is not cleared either.
  if (isComplete || (clock && clock->IsTimeUp())) return;
  if (!dragableObjects.empty()) TrackingManager::I()->TrackEvent("LEAK_OBJECT");
  isComplete = true;
  if (SaveLoadManager* save = SaveLoadManager::I()) save->ClearSaveGame();
  if (GameEvents* events = GameEvents::I()) events->EnableShield();
  if (tut) tut->EndTut();
  _gameManager->OnClear();
  if (clock) clock->OnClear();
  if (level > 1)
    if (GameEvents* events = GameEvents::I()) events->OnLevelComplete();
}

// Pairs each object with the next unused one of the same index. For indices 3, 5, 3, 3, 5 the
// first and third pair up, then the second and fifth, and the fourth stays alone: the count is 2.
void GameLogicController::UpdatePairCount() {
  std::vector<bool> used(dragableObjects.size(), false);
  int count = 0;
  for (size_t i = 0; i < dragableObjects.size(); ++i) {
    if (used[i]) continue;
    for (size_t j = i + 1; j < dragableObjects.size(); ++j) {
      if (used[j] || dragableObjects[j]->Index() != dragableObjects[i]->Index()) continue;
      used[i] = used[j] = true;
      ++count;
      break;
    }
  }
  pairCount = count;
}

// Bodies are stopped and colliders turned off before the objects go back to the pool; InitStep1
// restores them. The list is empty afterwards.
void GameLogicController::DeSpawnDraggableObjects() {
  while (!dragableObjects.empty()) {
    DragableObject* d = dragableObjects.front();
    d->Rig()->SetUseGravity(false);
    d->Rig()->SetVelocity({});
    d->BoxCollider()->SetEnabled(false);
    GPoolManager::I()->Despawn(&d->gameObject());
    dragableObjects.erase(dragableObjects.begin());
  }
}

void GameLogicController::OnGobackHome() {
  for (DragableObject* d : dragableObjects) {
    d->DisableOutline();
    d->DisableRig();
    GPoolManager::I()->Despawn(&d->gameObject());
  }
  // Matched objects handed to the card list are no longer in dragableObjects, so the loop above
  // does not reach them.
  if (CardListManager* cards = CardListManager::I()) cards->ClearList(true);
  dragableObjects.clear();
}

// Without an argument it offers the most recently added object that is not being matched. With
// one, it looks for a partner of the same index and gives null if there is none.
DragableObject* GameLogicController::GetHintObject(DragableObject* drag) {
  if (!drag) {
    for (auto it = dragableObjects.rbegin(); it != dragableObjects.rend(); ++it)
      if (!(*it)->WillDestroy()) return *it;
    return nullptr;
  }
  for (DragableObject* d : dragableObjects)
    if (d->Index() == drag->Index() && d != drag && d->canUseForHint && !d->WillDestroy()) return d;
  return nullptr;
}

// ------------------------------------------------------------------ spawning

int GameLogicController::GetLoopObject() { return engine::Random::Range(0, FirebaseRemoteConfigMgr::loopObjectInLevel + 1); }

// The threshold a random draw must reach for a model to repeat, so a higher value means fewer
// repeats. Level 1 gives 0.9, about one draw in ten; level 100 gives 0.7 + 0.05 = 0.75; from level
// 200 it stays at 0.8.
float GameLogicController::GetRandomValueByLevel(int level) {
  if (level <= 1) return 0.9f;
  if (level <= 3) return 0.8f;
  return 0.7f + std::min(static_cast<float>(level) * 0.0005f, 0.1f);
}

bool GameLogicController::WillLoopObject() {
  return engine::Random::Range(0.0f, 1.0f) >= GetRandomValueByLevel(_gameManager->CurrentLevel());
}

// New models take the first numbers, then the main list follows from startIndex and wraps. With 2
// new models, 10 main ones and startIndex 8, m = 1 is the second new model, m = 2 gives main entry
// 8 and m = 4 wraps to entry 0.
GameObject* GameLogicController::TemplateFor(int m, const std::vector<GameObject*>& mainList,
                                             const std::vector<GameObject*>& newList, int startIndex) {
  int64_t t = static_cast<int64_t>(newList.size());
  int64_t p = static_cast<int64_t>(mainList.size());
  if (m < 0) return nullptr;
  if (t > 0 && m < t) return newList[static_cast<size_t>(m)];
  if (p == 0) return nullptr;
  // 64-bit: a stored start index near the int range must not overflow into a wrong model.
  int64_t k = (t > 0 ? m + static_cast<int64_t>(startIndex) - t : m + static_cast<int64_t>(startIndex)) % p;
  // The remainder keeps the sign of the dividend in C++, so -3 % 10 is -3 and becomes 7 here.
  if (k < 0) k += p;
  return mainList[static_cast<size_t>(k)];
}

// m serves both to choose the model and as the object's index, so two calls with the same m make a
// pair. The object stays inactive until InitStep2; null means nothing was spawned and the list is
// unchanged.
DragableObject* GameLogicController::SpawnModel(int m, const std::vector<GameObject*>& mainList,
                                                const std::vector<GameObject*>& newList, int startIndex) {
  GameObject* templ = TemplateFor(m, mainList, newList, startIndex);
  GameObject* go = GPoolManager::I()->Spawn(templ);
  if (!go) return nullptr;
  auto* d = go->GetComponent<DragableObject>();
  if (!d) {
    d = go->AddComponent<DragableObject>();
    d->OnFirstSpawn();
  }
  d->InitStep1(m);
  d->SetPhysicMaterial(nullptr);
  dragableObjects.push_back(d);
  return d;
}

// objectCount is a number of pairs, so the list grows by up to twice that. The model lists are
// local copies, which stay unchanged while the coroutine is suspended.
engine::Routine GameLogicController::SpawnDraggableObject(int objectCount, int startIndex, int) {
  _gameManager->SetIsSpawning(true);
  ObjectLoader* loader = ObjectLoader::I();
  std::vector<GameObject*> mainList = loader ? loader->GetPrefabs() : std::vector<GameObject*>{};
  std::vector<GameObject*> newList = loader ? loader->GetTempPrefabs() : std::vector<GameObject*>{};
  Log::Info("objectCount: " + std::to_string(objectCount));
  co_await engine::WaitSeconds(0.5f);

  // At least 1, so the modulo below is defined even when no models are loaded.
  int p = std::max(1, static_cast<int>(mainList.size()));
  int budget = GetLoopObject();
  bool repeat = WillLoopObject();
  int i = 0;
  while (objectCount >= 1) {
    SpawnModel(i % p, mainList, newList, startIndex);
    SpawnModel(i % p, mainList, newList, startIndex);
    // With repeats enabled, i moves on only when no repeat is due or the budget is spent. If a
    // repeat is drawn with a budget of 2 at i = 4, model 4 is spawned for three pairs in a row;
    // then i becomes 5 and both values are drawn again.
    if (!FirebaseRemoteConfigMgr::enableRepeatObject) {
      ++i;
    } else if (!repeat) {
      ++i;
      repeat = WillLoopObject();
    } else if (budget > 0) {
      --budget;
      Log::Info("Spawn Loop");
    } else {
      ++i;
      budget = GetLoopObject();
      repeat = WillLoopObject();
    }
    --objectCount;
  }
  co_await engine::NextFrame();
  co_await engine::NextFrame();

  size_t n = dragableObjects.size();
  if (SoundSpawnObjects* sounds = SoundSpawnObjects::I()) sounds->Play();
  engine::Transform* head = PileHead.get();
  Vec3 headPos = head ? head->position() : Vec3{0, 0, -20};
  // The list can shrink while this loop waits, so its current size is tested along with the
  // starting one.
  for (size_t k = 0; k < n && k < dragableObjects.size(); ++k) {
    // Without a pile head this object's own transform is passed, since a null would make InitStep2
    // skip the fly-in.
    dragableObjects[k]->InitStep2(headPos, head ? head : &transform(), false, static_cast<int>(k), true);
    // Waits after objects 0, 5, 10 and so on: the first comes alone, the rest in groups of five.
    if (k % 5 == 0) co_await engine::WaitSeconds(Constant::waitBetweenSpawnObjects);
  }

  auto endOfSpawn = [this] {
    if (auto* parent = PileParent.get()) parent->SetActive(false);
    bool magnet = engine::PlayerPrefs::GetInt("magnetActive", 0) == 1;
    bool extraTime = engine::PlayerPrefs::GetInt("timeActive", 0) == 1;
    ClockController* clock = ClockController::I();
    // When a magnet manager takes over, the spawning flag is left set here and the extra time is
    // announced 1.5 seconds later. In the other cases the flag is cleared at once.
    if (magnet) {
      if (MagnetManager* m = MagnetManager::I()) m->DoMagnetThing(0);
      else _gameManager->SetIsSpawning(false);
      if (extraTime && clock) {
        clock->PrepareAddTime();
        DOTween::DelayedCall(1.5f, [] {
          if (GameEvents* events = GameEvents::I()) events->OnUsePreboosterTime();
        });
      }
    } else {
      _gameManager->SetIsSpawning(false);
      if (extraTime && clock) {
        clock->PrepareAddTime();
        if (GameEvents* events = GameEvents::I()) events->OnUsePreboosterTime();
      }
    }
    DOTween::DelayedCall(0.3f, [] {
      if (TutorialManager* t = TutorialManager::I()) t->CheckAndShowBoosterTut();
    });
    UpdatePairCount();
  };
  // Both branches finish after 0.8 seconds: 0.3 of delay plus 0.5 of movement, or a plain delay
  // when there is no pile.
  engine::Transform* pile = Piles.empty() ? nullptr : Piles[0].get();
  if (pile) {
    engine::DOMove(*pile, OriginalPilePos, 0.5f).SetDelay(0.3f).OnComplete(endOfSpawn);
  } else {
    DOTween::DelayedCall(0.8f, endOfSpawn).SetTarget(static_cast<const engine::Object&>(*this));
  }
}

// ------------------------------------------------------------------ tutorial

void GameLogicController::SpawnTutorial() {
  // Slots are used in order, two per model: the first model gets (-2, 0) and (2, -2) in x and z,
  // and both move to -1 and -3 in z when placed. A failed spawn uses up no slot.
  static const Vec3 slots[8] = {{-2, 0.5f, 0}, {2, 0.5f, -2}, {-2, 0.5f, 2}, {2, 0.5f, 0},
                                {-2, 0.5f, -2}, {-2, 0.5f, 4}, {2, 0.5f, 2}, {2, 0.5f, 4}};
  ObjectLoader* loader = ObjectLoader::I();
  std::vector<GameObject*> templates;
  if (loader) {
    const auto& all = loader->GetPrefabs();
    for (size_t k = 0; k < all.size() && templates.size() < 4; ++k) templates.push_back(all[k]);
  }
  int slot = 0;
  for (size_t k = 0; k < templates.size() && slot < 8; ++k) {
    for (int copy = 0; copy < 2 && slot < 8; ++copy) {
      GameObject* go = GPoolManager::I()->Spawn(templates[k]);
      if (!go) continue;
      auto* d = go->GetComponent<DragableObject>();
      if (!d) {
        d = go->AddComponent<DragableObject>();
        d->OnFirstSpawn();
      }
      d->InitStep1(static_cast<int>(k));
      d->SetPhysicMaterial(nullptr);
      d->InitStep2(slots[slot++] + Vec3{0, 0, -1}, nullptr, true, 0, true);
      // A null pile head means no fly-in, so nothing else would lift the full freeze InitStep1
      // set.
      d->UpdateConstraints();
      dragableObjects.push_back(d);
    }
  }
  // Index 1 is the stage OnDragableObjectsRemove looks for: the first match on level 0 advances it
  // to 2.
  if (TutorialManager* t = Tutorial()) {
    t->isStartTutorial = true;
    t->tutorialIndex = 1;
  }
  DOTween::DelayedCall(1, [] {
    if (TutorialManager* t = TutorialManager::I()) {
      t->PlayAnimHand();
      t->ShowTutAnimation1();
    }
  }).SetTarget(static_cast<const engine::Object&>(*this));
}
