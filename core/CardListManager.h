#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class DragableObject;

// The collected-object stack of collection mode: the row of small tilted copies at the
// top of the field that shows what has been matched. The match rules hand it one object
// of each pair; the object flies up, pulses, then slides into its place in the row, and
// the clear waits for it (GameManager::numPlayingEffect counts the flights still
// playing). The row empties at a level start and a restore (sliding off to the right)
// and when the player goes home (at once); a restore can rebuild it from the saved
// record. A scene-wide singleton.
//
// The row's objects are the pool's, taken off the field: physics off, out of the pick's
// layer, no shadows. They are only seen; nothing of the gameplay reads them.
class CardListManager : public MonoSingleton<CardListManager> {
 public:
  // The anchor of the row: x and z are placed for the screen before the first frame.
  static inline engine::Vec3 originalPosition{2.9f, 5, 4.6f};
  // The tilt of a collected object (Euler angles).
  static inline engine::Vec3 cardRotation{-7.3f, 19.1f, 33.5f};
  static inline float distanceBetweenCard = 0.17f;
  // The unit of the row's scales: a scale of 1 is this local scale. The row hangs closer
  // to the camera than the field, so at about half the field's model scale (33) a
  // collected copy looks a little over half its size on the field.
  static constexpr float CARD_SCALE_UNIT = 16.0f;

  engine::Ref<engine::Camera> _camera;
  bool shiftBlock = false;  // the layout variant that shifts the row as it grows
  float duration = 0.15f;   // the flight up
  float duration2 = 0.15f;  // the slide into place
  float delayTime = 0.35f;  // between them

  CardListManager();

  // Places the row for this screen (GameManager calls it before the first frame).
  void UpdateOriginPoint();
  // Flies a matched object into the row (collection mode, not on the tutorial level).
  void Add(DragableObject* dragableObject);
  // Empties the row: slid off to the right (fast false) or at once (fast true). Flights
  // still playing end here and stop counting.
  void ClearList(bool fast);
  // Puts a saved row entry straight into its place: model number `g` from `templ`, the
  // level's pair count `pairCount`.
  DragableObject* AddRestored(engine::GameObject* templ, int g, int pairCount);
  static engine::Vec3 CalculateQuadraticBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);

  // Where the c-th object of the row rests, and its scale factor there.
  engine::Vec3 SlotPosition(int c, int pairCount) const;
  static float SlotScale(int c) { return 0.75f - static_cast<float>(c) * 0.00005f; }

  const std::vector<DragableObject*>& DragableObjects() const { return _dragableObjects; }
  engine::Transform* Transform() const { return _transform; }
  float RatioScale() const { return ratioScale; }
  // Objects of the row still in their flight (they count in numPlayingEffect).
  int flightsPlaying() const { return static_cast<int>(inFlight_.size()); }

 private:
  void Land(DragableObject* obj, int c, engine::Vec3 target);
  void EndFlight(DragableObject* obj);
  void ResetCard(DragableObject* obj);

  std::vector<DragableObject*> _dragableObjects;
  engine::Transform* _transform = nullptr;
  float ratioScale = 1;
  std::vector<DragableObject*> inFlight_;
};
