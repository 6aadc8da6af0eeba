#include "screens/StateNewPackProgress.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateNewPackProgress* StateNewPackProgress::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  // Until the pack progress popup is built, its close goes on to the clear popup.
  return SimpleScreen<StateNewPackProgress>(
      scene, states, "NewPackProgress", "new_pack_progress.title", "badge", parts, {800, 760}, [] {
        StateManager* s = StateManager::I();
        GameState* self = s->FindPopupByName("NewPackProgress");
        if (!self || self->IsClosing()) return;
        s->ExitPopUp();
        s->LoadPopup("Clear");
      });
}
