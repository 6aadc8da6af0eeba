#include "screens/StateNewPack.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateNewPack* StateNewPack::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateNewPack>(scene, states, "NewPack", "new_pack.title", "chest_open", parts);
}
