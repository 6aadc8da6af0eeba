#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class Camera;
class GameObject;
class Mesh;
class Transform;
}  // namespace engine
class DragableObject;

// The collected-object stack of collection mode: the row of small tilted copies at the
// top of the field that shows what has been matched. The match rules hand it one object
// of each pair; a copy of it flies up, pulses, then slides into its place in the row, and
// the clear waits for it (GameManager::numPlayingEffect counts the flights still
// playing). The row empties at a level start and a restore (sliding off to the right)
// and when the player goes home (at once); a restore can rebuild it from the saved
// record. A scene-wide singleton.
//
// The row shows copies: the matched object itself goes back to the pool at once, as it
// does without collection mode, and each copy is a picture of its model (mesh only, no
// body, no collider, no shadow) from a pool of its own. So the row never changes which
// objects the field reuses nor what the physics sees: it is only seen.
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

  // One object of the row: the copy shown, and the model number it stands for.
  struct Card {
    engine::Ref<engine::GameObject> object;
    int index = 0;
  };

  engine::Ref<engine::Camera> _camera;
  bool shiftBlock = false;  // the layout variant that shifts the row as it grows
  float duration = 0.15f;   // the flight up
  float duration2 = 0.15f;  // the slide into place
  float delayTime = 0.35f;  // between them

  CardListManager();

  // Places the row for this screen (GameManager calls it before the first frame).
  void UpdateOriginPoint();
  // Takes a matched object: it goes back to the pool, and its copy flies into the row
  // (collection mode, not on the tutorial level).
  void Add(DragableObject* dragableObject);
  // Empties the row: slid off to the right (fast false) or at once (fast true). Flights
  // still playing end here and stop counting.
  void ClearList(bool fast);
  // Puts a saved row entry straight into its place: a copy of `templ` standing for model
  // number `g`, in a level of `pairCount` pairs.
  engine::GameObject* AddRestored(engine::GameObject* templ, int g, int pairCount);
  static engine::Vec3 CalculateQuadraticBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);

  // Where the c-th object of the row rests, and its scale factor there.
  engine::Vec3 SlotPosition(int c, int pairCount) const;
  static float SlotScale(int c) { return 0.75f - static_cast<float>(c) * 0.00005f; }

  const std::vector<Card>& Cards() const { return _cards; }
  engine::Transform* Transform() const { return _transform; }
  float RatioScale() const { return ratioScale; }
  // Copies of the row still in their flight (they count in numPlayingEffect).
  int flightsPlaying() const { return static_cast<int>(inFlight_.size()); }

 private:
  engine::GameObject* CopyOf(const std::shared_ptr<const engine::Mesh>& mesh);
  void Land(engine::GameObject* card, int c, engine::Vec3 target);
  void EndFlight(engine::GameObject* card);

  std::vector<Card> _cards;
  engine::Transform* _transform = nullptr;
  float ratioScale = 1;
  std::vector<engine::GameObject*> inFlight_;
  // One hidden picture of each model shown so far: the templates of the copies.
  std::vector<std::pair<const engine::Mesh*, engine::Ref<engine::GameObject>>> pictures_;
};
