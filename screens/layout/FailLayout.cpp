#include "screens/StateFail.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateFail* StateFail::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateFail>(scene, states, "Fail", "fail.title", "star_sad", parts);
}
