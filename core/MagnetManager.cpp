/*
 * Takes objects out of the game's live list at once and hands them to a timed chain of tweens.
 * ChooseModels turns the list into model numbers, Collect turns those into objects, and
 * DoMagnetThing slides the magnet in, hangs the objects on its two arms and slides it out again.
 * The objects return to the pool and the spawning flag is cleared when the slide out ends, or
 * immediately when there is no magnet.
 */
#include "core/MagnetManager.h"

#include <algorithm>

#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "foundation/GPoolManager.h"
#include "ui/AudioSystem.h"

using engine::DOTween;

std::vector<int> MagnetManager::ChooseModels(const std::vector<DragableObject*>& live) {
  // Five slots that start at 0: model 0 is never written, and a slot left at 0 stands for it.
  std::vector<int> slots(kModels, 0);
  size_t filled = 0;
  for (DragableObject* d : live) {
    if (filled >= slots.size()) break;
    // The search also covers unfilled slots, which hold 0. Live models 3, 0, 3, 7 give {3, 7, 0,
    // 0, 0}.
    if (std::find(slots.begin(), slots.end(), d->Index()) == slots.end()) slots[filled++] = d->Index();
  }
  return slots;
}

std::vector<DragableObject*> MagnetManager::Collect(const std::vector<DragableObject*>& live,
                                                    const std::vector<int>& models) {
  std::vector<DragableObject*> taken;
  for (size_t i = 0; i < models.size(); ++i) {
    engine::Log::Info("randomIndexes[i]" + std::to_string(models[i]));
    for (DragableObject* d : live) {
      if (taken.size() >= static_cast<size_t>(kMaxObjects)) break;
      // Several slots may hold 0, so without the search of taken an object of model 0 would be
      // added once per such slot.
      if (d->Index() == models[i] && std::find(taken.begin(), taken.end(), d) == taken.end()) taken.push_back(d);
    }
  }
  return taken;
}

void MagnetManager::SetActive(bool isActive) {
  if (auto* m = Magnet.get()) m->gameObject().SetActive(isActive);
}

void MagnetManager::DoMagnetThing(float delay) {
  auto& live = GameLogicController::I()->DragableObjects();
  std::vector<int> models = ChooseModels(live);
  std::string list;
  for (int m : models) list += std::to_string(m) + " ";
  engine::Log::Info(list);
  std::vector<DragableObject*> taken = Collect(live, models);
  engine::Log::Warning("______" + std::to_string(taken.size()));
  // live refers to the controller's own list, so the objects leave it before any tween runs.
  std::erase_if(live, [&](DragableObject* d) { return std::find(taken.begin(), taken.end(), d) != taken.end(); });

  engine::Transform* magnet = Magnet.get();
  if (!magnet) {
    // No magnet in the scene: the objects still leave and input is released.
    for (DragableObject* d : taken) GPoolManager::I()->Despawn(&d->gameObject());
    GameManager::I()->SetIsSpawning(false);
    return;
  }
  magnet->gameObject().SetActive(true);
  engine::Vec3 p = magnet->position();
  magnet->SetPosition({-6, p.y, p.z});
  // taken is captured by value because the callbacks run after this call has returned.
  engine::DOMoveX(*magnet, 0, 0.5f).SetDelay(delay).SetEase(engine::Ease::OutBack).OnComplete([this, taken] {
    AudioSystem::playEffect("areablaster_bonus", 1);
    for (size_t i = 0; i < taken.size(); ++i) {
      engine::Transform* arm = (i % 2 == 0 ? RightMagnet : LeftMagnet).get();
      if (arm) taken[i]->transform().SetParent(arm);
      taken[i]->OnUseForMagnet();
    }
  });
  // With a delay of 1 the magnet arrives at 1.5 s, starts to leave at 2 s and is out at 2.5 s.
  DOTween::DelayedCall(delay + 1, [this, taken] {
    engine::Transform* m = Magnet.get();
    if (!m) return;
    engine::DOMoveX(*m, 6, 0.5f).SetEase(engine::Ease::InBack).OnComplete([this, taken] {
      for (DragableObject* d : taken) GPoolManager::I()->Despawn(&d->gameObject());
      GameManager::I()->SetIsSpawning(false);
      SetActive(false);
    });
  });
}
