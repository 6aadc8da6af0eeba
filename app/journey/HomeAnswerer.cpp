#include "app/journey/ScreenAnswerer.h"

#include "data/GameData.h"
#include "screens/StateShop.h"

// Home: a ready chest is claimed first; then a look into the settings and the leaderboard
// when the policy visits them, and into the coin shop whenever its gift is due; then Play.
class HomeAnswerer final : public ScreenAnswerer {
 public:
  JourneyAnswer Answer(JourneyView& view) override {
    for (const char* chest : {"ButtonStarChest", "ButtonLevelChest"})
      if (view.CanTap(chest)) return JourneyAnswer::Tap(chest);
    if (view.policy().visitSettings && !visitedSettings_ && view.CanTap("ButtonSetting")) {
      visitedSettings_ = true;
      return JourneyAnswer::Tap("ButtonSetting");
    }
    if (view.policy().visitLeaderboard && !visitedLeaderboard_ && view.CanTap("ButtonLeaderboard")) {
      visitedLeaderboard_ = true;
      return JourneyAnswer::Tap("ButtonLeaderboard");
    }
    if (view.policy().visitShop && shopVisitedAt_ != GameData::GetCurrentLevel() && StateShop::FreeGiftAvailable() &&
        view.CanTap("ButtonShop")) {
      shopVisitedAt_ = GameData::GetCurrentLevel();
      return JourneyAnswer::Tap("ButtonShop");
    }
    return JourneyAnswer::Tap("ButtonPlay");
  }

 private:
  bool visitedSettings_ = false;
  bool visitedLeaderboard_ = false;
  int shopVisitedAt_ = -1;  // the level at which the coin shop was last visited
};

std::unique_ptr<ScreenAnswerer> MakeHomeAnswerer() { return std::make_unique<HomeAnswerer>(); }
