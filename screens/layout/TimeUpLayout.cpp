#include "screens/StateTimeUp.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StateTimeUp* StateTimeUp::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* timeUp = SimpleScreen<StateTimeUp>(scene, states, "TimeUp", "timeup.title", "clock", parts);
  timeUp->CoinValue = Label(parts.frame, "CoinValue", "", 48, {0, -240}, {400, 80}, kInk);
  states.stateTimeUp = timeUp;
  return timeUp;
}
