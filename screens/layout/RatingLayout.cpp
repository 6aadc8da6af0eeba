#include "screens/StateRating.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateRating* StateRating::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateRating>(scene, states, "Rating", "rating.title", "heart", parts);
}
