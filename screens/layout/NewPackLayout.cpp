#include "screens/StateNewPack.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateNewPack* StateNewPack::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  // Until the pack unlock popup is built, its close goes on to the clear popup.
  return SimpleScreen<StateNewPack>(scene, states, "NewPack", "new_pack.title", "chest_open", parts,
                                    {800, 760}, [] {
                                      StateManager* s = StateManager::I();
                                      GameState* self = s->FindPopupByName("NewPack");
                                      if (!self || self->IsClosing()) return;
                                      s->ExitPopUp();
                                      s->LoadPopup("Clear");
                                    });
}
