#include "app/journey/JourneyAnswerers.h"

// One maker per answerer, each in its own file of this folder.
std::unique_ptr<ScreenAnswerer> MakeHomeAnswerer();
std::unique_ptr<ScreenAnswerer> MakeBoosterSelectAnswerer();
std::unique_ptr<ScreenAnswerer> MakeGameAnswerer();
std::unique_ptr<ScreenAnswerer> MakeClearAnswerer();
std::unique_ptr<ScreenAnswerer> MakeTimeUpAnswerer();
std::unique_ptr<ScreenAnswerer> MakeFailAnswerer();
std::unique_ptr<ScreenAnswerer> MakeRatingAnswerer();
std::unique_ptr<ScreenAnswerer> MakeSettingAnswerer();
std::unique_ptr<ScreenAnswerer> MakePauseAnswerer();
std::unique_ptr<ScreenAnswerer> MakeWaitAnswerer();
std::unique_ptr<ScreenAnswerer> MakeStarMultipleAnswerer();
std::unique_ptr<ScreenAnswerer> MakeOpenChestAnswerer();
std::unique_ptr<ScreenAnswerer> MakeNewPackAnswerer();
std::unique_ptr<ScreenAnswerer> MakeBoosterShopAnswerer();
std::unique_ptr<ScreenAnswerer> MakeShopAnswerer();
// A popup answered by its close button (`name`, "ButtonClose" when empty).
std::unique_ptr<ScreenAnswerer> MakeCloseAnswerer(std::string name = "");

const AnswererTable& JourneyAnswerers() {
  static const AnswererTable table = {
      {"Home", MakeHomeAnswerer},
      {"StateBoosterSelect", MakeBoosterSelectAnswerer},
      {"Game", MakeGameAnswerer},
      {"Clear", MakeClearAnswerer},
      {"TimeUp", MakeTimeUpAnswerer},
      {"Fail", MakeFailAnswerer},
      {"Rating", MakeRatingAnswerer},
      {"Setting", MakeSettingAnswerer},
      {"Pause", MakePauseAnswerer},
      // Closes itself once its countdown has run.
      {"StateAdbreak", MakeWaitAnswerer},
      {"StarMultiple", MakeStarMultipleAnswerer},
      // Gives way to "NewPack" by itself once its bar has filled.
      {"NewPackProgress", MakeWaitAnswerer},
      {"NewPack", MakeNewPackAnswerer},
      {"OpenChest", MakeOpenChestAnswerer},
      {"Shop", MakeShopAnswerer},
      {"StateShopBooster", MakeBoosterShopAnswerer},
      {"ShopHint", MakeBoosterShopAnswerer},
      {"ShopFreeze", MakeBoosterShopAnswerer},
      {"ShopMagnet", MakeBoosterShopAnswerer},
      {"ShopTime", MakeBoosterShopAnswerer},
      {"Leaderboard", [] { return MakeCloseAnswerer(); }},
  };
  return table;
}
