#include "screens/StateStarMultiple.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateStarMultiple* StateStarMultiple::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateStarMultiple>(scene, states, "StarMultiple", "star_multiple.title", "star", parts);
}
