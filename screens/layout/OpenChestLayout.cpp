#include "screens/StateOpenChest.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateOpenChest* StateOpenChest::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateOpenChest>(scene, states, "OpenChest", "open_chest.title", "chest", parts);
}
