#include "app/journey/ScreenAnswerer.h"

#include "core/GameManager.h"

// The in-game screen: the AutoPlayer plays the level; this only opens the pause popup once
// a level when the policy visits it.
class GameAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    GameManager* gm = GameManager::I();
    if (!view.policy().visitPause || !gm || gm->CurrentLevel() == 0 || pausedLevel_ == gm->CurrentLevel())
      return JourneyAnswer::Wait();
    if (view.SecondsInFront() < 3 || !view.CanTap("ButtonPause")) return JourneyAnswer::Wait();
    pausedLevel_ = gm->CurrentLevel();
    return JourneyAnswer::Tap("ButtonPause");
  }

 private:
  int pausedLevel_ = -1;
};

std::unique_ptr<ScreenAnswerer> MakeGameAnswerer() { return std::make_unique<GameAnswerer>(); }
