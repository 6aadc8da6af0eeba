#include "screens/StateTimeUp.h"

#include "data/GameData.h"
#include "engine/ui/Text.h"

#include <string>

void StateTimeUp::UpdateCoinText() {
  if (CoinValue) CoinValue->text = std::to_string(GameData::GetGem());
}
