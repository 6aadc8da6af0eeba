#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class CoinPart;

// The popup "Fail", after the player ran out of time and declined a continue. It counts
// the failure and offers Restart (through the booster selection, with fewer pairs the
// more objects were left), Home, and — after enough failures in a row, when the remote
// configuration allows — Skip level for a rewarded video or for 100 coins, which takes
// the home button's place. One choice per opening; a skip video that could not be shown
// changes nothing and says so.
class StateFail : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/FailLayout.cpp) and hands it to the state machine.
  static StateFail* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr int COIN_TO_SKIP = 100;
  static constexpr float REFRESH_INTERVAL = 0.5f;
  static constexpr float SKIP_DELAY = 0.5f;

  engine::Ref<engine::GameObject> ButtonHome;
  engine::Ref<engine::Button> ButtonSkip;
  engine::Ref<engine::GameObject> PanelSkipVideo;
  engine::Ref<engine::GameObject> PanelSkipCoin;
  engine::Ref<CoinPart> PanelCoin;
  engine::Ref<engine::Text> TextCoinToSkip;
  engine::Ref<engine::Text> TextFailCount;
  engine::Ref<engine::GameObject> NoVideoText;

  void OnEnter(bool isAnim) override;
  void Update() override;
  void OnRestartClicked();
  void OnHomeClicked();
  void OnSkipClicked();
  void UpdateUIButtonSkipLevel();

  // Whether this failure offers a skip, by the remote switches and the fail count.
  static bool SkipOffered(int enableSkip, int failCount, int minLevelFailCount);
  bool isSkipByVideo() const { return isSkipByVideo_; }

 private:
  bool TakeChoice();
  void GoHome();
  static void ToBoosterSelection();

  bool isSkipByVideo_ = false;
  bool choiceMade_ = false;
  bool videoPending_ = false;
  float timer_ = 0;
};
