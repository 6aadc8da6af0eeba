#include "screens/StateClear.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateClear* StateClear::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateClear>(scene, states, "Clear", "clear.title", "star", parts);
}
