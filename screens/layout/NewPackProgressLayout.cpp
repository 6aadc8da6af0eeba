#include "screens/StateNewPackProgress.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateNewPackProgress* StateNewPackProgress::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateNewPackProgress>(scene, states, "NewPackProgress", "new_pack_progress.title", "badge", parts);
}
