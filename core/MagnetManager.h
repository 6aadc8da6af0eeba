#pragma once

#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "foundation/MonoSingleton.h"

class DragableObject;

// The magnet pre-booster: right after a level's objects have landed it slides
// across the field and carries off up to 10 objects of up to 5 models, then
// releases input.
class MagnetManager : public MonoSingleton<MagnetManager> {
 public:
  static constexpr int kModels = 5;
  static constexpr int kMaxObjects = 10;

  void DoMagnetThing(float delay);
  void SetActive(bool isActive);
  // The models and objects the magnet would take from `live`, in the order it takes them.
  static std::vector<int> ChooseModels(const std::vector<DragableObject*>& live);
  static std::vector<DragableObject*> Collect(const std::vector<DragableObject*>& live,
                                              const std::vector<int>& models);

  engine::Ref<engine::Transform> Magnet;
  engine::Ref<engine::Transform> LeftMagnet;
  engine::Ref<engine::Transform> RightMagnet;
};
