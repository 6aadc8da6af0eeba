/*
 * Works out an object's effective group values by walking up its parents on each call, caching
 * nothing; a callback returning false ends the walk early.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// A disabled group is skipped whole, so its ignoreParentGroups doesn't end the chain either.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    auto* g = t->gameObject().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!fn(*g) || g->ignoreParentGroups) return;
  }
}

}  // namespace

float CanvasGroup::AlphaFor(const GameObject& object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& object) {
  bool blocks = true;
  // The assigned value doubles as the return value, so the first false settles it.
  ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
  return blocks;
}

bool CanvasGroup::InteractableFor(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return on = g.interactable; });
  return on;
}

}  // namespace engine
