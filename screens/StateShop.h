#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class ShinyEffect;
class Text;
}  // namespace engine
class CoinPart;

// The popup "Shop", the coin shop: opened by the home screen's coin button and by every
// coin purchase that lacks coins (a continue, a skip, a booster shop), on top of whatever
// asked. It gives coins two free ways: a gift of 10 coins every 6 hours, and 10 coins for
// a rewarded video, ten videos a calendar day — the same daily allowance as the time-up
// popup's coin video. Each shows its countdown while it waits. Closing returns to what
// lies below, with every coin counter refreshed.
class StateShop : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/ShopLayout.cpp) and hands it to the state machine.
  static StateShop* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr int FREE_COINS = 10;
  static constexpr int FREE_HOURS = 6;
  static constexpr int VIDEO_COINS = 10;
  static constexpr const char* FREE_COIN_EVENT = "FreeCoin";
  static constexpr const char* VIDEO_COIN_EVENT = "VideoCoin";

  // ----- scene values
  engine::Ref<engine::Text> FreeCoinTimeText;
  engine::Ref<engine::Text> VideoCoinCount;
  engine::Ref<engine::Text> VideoTimeText;
  engine::Ref<engine::GameObject> VideoImage;
  engine::Ref<engine::Text> CoinValue;
  engine::Ref<engine::RectTransform> Coin;
  engine::Ref<engine::ShinyEffect> CoinShiny;
  engine::Ref<engine::Button> VideoReward;
  engine::Ref<engine::Button> FreeReward;
  engine::Ref<engine::ScrollRect> Scroll;
  engine::Ref<CoinPart> coinPart;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}
  void Update() override;
  void OnCloseClicked();
  void OnFreeClicked();
  void OnVideoClicked();
  void UpdateVideoCoinCount();
  // The buttons, texts and countdowns from the stored records and the clock.
  void Refresh();

  // The gift is due: never taken, or taken at least 6 hours ago (a record dated after now,
  // from a clock set back, does not hold it back).
  static bool FreeGiftAvailable();
  bool videoPending() const { return videoPending_; }

 private:
  void AnimateCoins(int coins);

  bool videoPending_ = false;
  bool animating_ = false;
};
