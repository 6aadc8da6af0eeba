#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class DragableObject;
class GameManager;

// Decides what the player's touches do: which object is under the finger, which
// is held and which selected, when two objects match, how a matched pair flies
// together and vanishes, how many pairs are left and when the level is complete.
// It keeps the list of live objects that the rest of the gameplay reads, and runs
// the spawn routine that fills it.
//
// Live objects come from the object pool and live as long as the scene, so the
// list holds plain pointers.
class GameLogicController : public MonoSingleton<GameLogicController> {
 public:
  static constexpr float DRAGABLE_HEIGHT = 3;
  static constexpr int kDragableLayer = 9;
  static constexpr int kMatchingLayer = 10;
  static inline int ObjectCountToSubtract = 0;

  void Awake() override;
  void Start() override;

  void OnUpdate();
  void OnPointerDown();
  void OnPointerUp();
  int CheckAndMatch();
  engine::GameObject* GetClickedObject();
  // The pick rule at any screen point (GetClickedObject uses the pointer's).
  engine::GameObject* PickAtScreen(engine::Vec2 screen);
  // Where `d` can be tapped: the screen point of its centre, when the pick there finds it.
  std::optional<engine::Vec2> VisibleScreenPoint(DragableObject* d);
  void Match(DragableObject* dragable0);
  void OnDragableObjectsRemove();
  void UpdatePairCount();
  void DeselectObject();
  void DeSpawnDraggableObjects();
  void OnGobackHome();
  DragableObject* GetHintObject(DragableObject* drag);

  engine::Routine SpawnDraggableObject(int objectCount, int startIndex, int step = 0);
  int GetLoopObject();
  bool WillLoopObject();
  static float GetRandomValueByLevel(int level);
  void SpawnTutorial();

  // Takes an object of model number `m` from the pool, prepares it (inactive) and
  // appends it to the live list; the template is chosen as the spawner does.
  DragableObject* SpawnModel(int m, const std::vector<engine::GameObject*>& mainList,
                             const std::vector<engine::GameObject*>& newList, int startIndex);
  static engine::GameObject* TemplateFor(int m, const std::vector<engine::GameObject*>& mainList,
                                         const std::vector<engine::GameObject*>& newList, int startIndex);

  std::vector<DragableObject*>& DragableObjects() { return dragableObjects; }
  DragableObject* CurrentDragableObject() const { return currentDragableObject; }
  void SetCurrentDragableObject(DragableObject* d) { currentDragableObject = d; }
  DragableObject* CurrentSelectedObject() const { return currentSelectedObject; }
  void SetCurrentSelectedObject(DragableObject* d) { currentSelectedObject = d; }
  int PairCount() const { return pairCount; }
  bool IsComplete() const { return isComplete; }
  void SetIsComplete(bool v) { isComplete = v; }
  int layerMask() const { return layerMask_; }

  int combo = 0;
  int totalMatches = 0;  // matches started since the scene began (the bot and tests count with it)
  // The pile the objects are launched from (scene objects; the pile parent stays hidden).
  engine::Ref<engine::Transform> PileHead;
  std::vector<engine::Ref<engine::Transform>> Piles;
  engine::Ref<engine::GameObject> PileParent;
  engine::Vec3 OriginalPilePos;

 private:
  void TurnHeld();

  std::vector<DragableObject*> dragableObjects;
  GameManager* _gameManager = nullptr;
  engine::GameObject* target = nullptr;
  engine::Ref<engine::Camera> CameraMain;
  int layerMask_ = 1 << kDragableLayer;
  DragableObject* currentDragableObject = nullptr;
  DragableObject* currentSelectedObject = nullptr;
  int pairCount = 0;
  bool isComplete = false;
};
