#include "screens/StateOpenChest.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateOpenChest* StateOpenChest::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateOpenChest>(scene, states, "OpenChest", "打开宝箱", "chest", parts);
}
