#include "screens/StateStarMultiple.h"

#include "core/GameManager.h"
#include "data/GameData.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateStarMultiple* StateStarMultiple::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  // Until the star multiplier is built, its close banks the level's stars and goes on
  // to the popup that follows a clear.
  return SimpleScreen<StateStarMultiple>(
      scene, states, "StarMultiple", "star_multiple.title", "star", parts, {800, 760}, [] {
        StateManager* s = StateManager::I();
        GameState* self = s->FindPopupByName("StarMultiple");
        if (!self || self->IsClosing()) return;
        s->ExitPopUp();
        if (StateGame* game = StateGame::I()) GameData::IncreaseStarChestProgress(game->StarCount);
        if (GameManager* gm = GameManager::I()) gm->ChooseWhereToGo();
      });
}
