#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class CoinPart;

// The popup "TimeUp", opened by the clock when the time ran out (the level is already
// paused). It offers 60 more seconds for a rewarded video or for coins — which of them,
// by the remote option and the day's free video continue — and a no-thanks button that
// wakes after 2 s and leads to the fail popup (with stars earned, a first press shows the
// stars that would be lost). It also sells 10 coins for a rewarded video, ten times a
// day, with a countdown to the next day once they are used up.
//
// One continue per opening: a second tap while a payment runs or the popup leaves does
// nothing. A video that could not be shown is not a decline: the popup stays and says so.
class StateTimeUp : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/TimeUpLayout.cpp) and hands it to the state machine.
  static StateTimeUp* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr float NO_THANKS_DELAY = 2.0f;
  static constexpr float REFRESH_INTERVAL = 0.5f;
  static constexpr float COUNT_DOWN = 0.3f;
  static constexpr float BACKGROUND_Y_TWO_OPTIONS = 226;
  static constexpr float BACKGROUND_Y_ONE_OPTION = 122.1f;
  static constexpr int VIDEO_COINS = 10;

  engine::Ref<engine::Button> ButtonCoinContinueFreePart;
  engine::Ref<engine::GameObject> FreePart;
  engine::Ref<engine::GameObject> CoinPart_;
  engine::Ref<engine::Button> ButtonCoinContinue;  // the coin panel's button
  engine::Ref<engine::GameObject> DailyFreeBanner;
  engine::Ref<engine::Text> CoinValue;
  std::vector<engine::Ref<engine::Text>> TextCoinToContinues;
  engine::Ref<engine::RectTransform> RBackground;
  engine::Ref<engine::CanvasGroup> canvasGroupButtonNoThanks;
  engine::Ref<CoinPart> coinPart;
  engine::Ref<engine::RectTransform> rtPanel60Seconds;
  engine::Ref<engine::Text> textStarLoseQuantity;
  engine::Ref<engine::RectTransform> rtLoseStar;
  float rtLoseStarHeight = 0;
  engine::Ref<engine::Text> VideoCoinCount;
  engine::Ref<engine::Button> VideoReward;
  engine::Ref<engine::Button> VideoContinue;
  engine::Ref<engine::Text> VideoTimeText;
  engine::Ref<engine::GameObject> ActivePart;
  engine::Ref<engine::GameObject> InactivePart;
  // "No video available right now": shown when a continue video could not be shown.
  engine::Ref<engine::GameObject> NoVideoText;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void Update() override;

  void OnVideoRewardClicked();
  void OnCoinClicked();
  void OnNoThanksClicked();
  void OnVideoClicked();
  void UpdateCoinText();
  void UpdateVideoCoinCount();

  // The refresh of the video buttons and the coin-video countdown (every 0.5 s).
  void Refresh();
  bool LoseStarPanelOpen() const;
  bool paying() const { return choiceMade_; }

 private:
  void UpdateUI();
  void LayoutContinueOptions();
  void CoinLayout();
  void ContinueLevel();
  engine::Routine CountDownAndContinue(int price);

  float timer_ = 0;
  bool choiceMade_ = false;  // a continue or the decline has been taken
  bool videoPending_ = false;  // a rewarded video was requested and has not answered
};
