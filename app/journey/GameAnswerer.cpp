#include "app/journey/ScreenAnswerer.h"

#include "core/GameManager.h"
#include "data/GameData.h"

#include <tuple>
#include "screens/StateShopSingle.h"

// The in-game screen: the AutoPlayer plays the level; this only opens the pause popup once
// a level when the policy visits it, and with boosters=buy buys more hints and freezes
// once a level each when the coins allow.
class GameAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    GameManager* gm = GameManager::I();
    if (gm && view.policy().boosters == "buy" && view.SecondsInFront() > 2)
      for (auto [kind, button, bought] : {std::tuple{BoosterType::Hint, "BuyMoreHint", &hintLevel_},
                                          std::tuple{BoosterType::Freeze, "BuyMoreFreeze", &freezeLevel_}})
        if (*bought != gm->CurrentLevel() && GameData::GetGem() >= StateShopSingle::FixedPrice(kind) &&
            view.CanTap(button)) {
          *bought = gm->CurrentLevel();
          return JourneyAnswer::Tap(button);
        }
    if (!view.policy().visitPause || !gm || gm->CurrentLevel() == 0 || pausedLevel_ == gm->CurrentLevel())
      return JourneyAnswer::Wait();
    if (view.SecondsInFront() < 3 || !view.CanTap("ButtonPause")) return JourneyAnswer::Wait();
    pausedLevel_ = gm->CurrentLevel();
    return JourneyAnswer::Tap("ButtonPause");
  }

 private:
  int pausedLevel_ = -1;
  int hintLevel_ = -1;    // the level in which more hints were bought
  int freezeLevel_ = -1;
};

std::unique_ptr<ScreenAnswerer> MakeGameAnswerer() { return std::make_unique<GameAnswerer>(); }
