#include "screens/StateOpenChest.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateOpenChest* StateOpenChest::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  return SimpleScreen<StateOpenChest>(scene, states, "OpenChest", "open_chest.title", "chest", parts,
                                      {800, 760}, [] {
                                        StateManager* s = StateManager::I();
                                        GameState* self = s->FindPopupByName("OpenChest");
                                        if (self && !self->IsClosing()) s->ExitPopUp();
                                      });
}
