#pragma once

#include "core/LevelHelper.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "screens/BoosterType.h"
#include "screens/GameState.h"

#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
class BoosterButton;
class LightEffectNoLoop;
class TutorialManager;

// The in-game screen ("Game"): the heads-up display over the play field while a level
// runs. It shows the level number, the clock, the pause button, the hint and freeze
// buttons, the combo bar and the level's star counter; it turns booster taps into booster
// use or the booster shop, opens the pause popup, and flies the stars that count the
// level's star total (one per match star, one per bonus star at a clear).
//
// It also draws what the clock and the tutorial keep as plain state (time text, frost,
// instruction, hand), copying it to its widgets every frame.
class StateGame : public GameState {
 public:
  // Builds the screen's layout (screens/layout/GameLayout.cpp) and hands it to the state machine.
  static StateGame* BuildLayout(engine::Scene& scene, StateManager& states);

  // The debug cheat layout (kept by the level rules).
  static inline bool& isCheating = LevelHelper::isCheating;
  static constexpr float MATCH_STAR_FLIGHT = 1.0f;
  static constexpr float CLEAR_STAR_FLIGHT = 0.5f;
  static constexpr float PREVENT_FAST_HINT = 0.5f;
  static constexpr float PREBOOSTER_TIME = 60;
  static constexpr int FREEZE_LEVEL = 10;

  static StateGame* instance();
  static StateGame* I() { return instance(); }

  // ----- scene values
  engine::Ref<engine::Camera> CameraMain;
  engine::Ref<engine::Text> StarQuanlity;
  engine::Ref<BoosterButton> ButtonHint;
  engine::Ref<BoosterButton> ButtonFreeze;
  engine::Ref<engine::CanvasGroup> BoosterCanvasGroup;
  engine::Ref<engine::Text> TextLevel;
  engine::Ref<engine::Image> ImagePause;
  engine::Ref<engine::RectTransform> RtPanelStar;
  engine::Ref<engine::RectTransform> RtPanelLevel;
  engine::Ref<engine::RectTransform> TransformTimeProgress;
  engine::Ref<engine::RectTransform> RectStart;
  engine::Ref<engine::RectTransform> MiddlePoint;
  engine::Ref<engine::RectTransform> RectStart01;
  engine::Ref<engine::RectTransform> RectTo;
  engine::Ref<engine::GameObject> Star;  // template of the flying star
  engine::Ref<engine::GameObject> worldTransformBooster;
  engine::Ref<engine::GameObject> worldTransformComboBar;
  engine::Ref<engine::RectTransform> TRButton;
  std::vector<engine::Ref<LightEffectNoLoop>> LightEffectNoLoops;
  engine::Ref<engine::RectTransform> MagicPos;
  engine::Ref<engine::RectTransform> PreboosterTimeImage;
  engine::Ref<engine::RectTransform> Clock;

  // What the HUD shows of the clock and the tutorial.
  engine::Ref<engine::Text> TimeText;
  engine::Ref<engine::Image> TimeFill;
  engine::Color NormalColor = engine::Color::Hex(0x5ab4ff);
  engine::Color FreezeColor = engine::Color::Hex(0x9fe8ff);
  std::vector<engine::Ref<engine::CanvasGroup>> FreezeImages;  // frost, one per clock image
  engine::Ref<engine::CanvasGroup> TutInstruction;
  engine::Ref<engine::Text> TextTutInstruction;
  engine::Ref<engine::CanvasGroup> Compliment;
  engine::Ref<engine::RectTransform> HandImage;
  // The booster tutorials: the dimming over the screen (the booster row's third child, so
  // the button asked for moves in front of it), the glow under that button, the hands that
  // sweep towards it, their bubbles, and the hands' rest positions (anchored, measured
  // before the first frame).
  engine::Ref<engine::CanvasGroup> BoosterTutCanvasgroup;
  engine::Ref<engine::GameObject> HintGlow;
  engine::Ref<engine::GameObject> FreezeGlow;
  engine::Ref<engine::RectTransform> TutHandHint;
  engine::Ref<engine::RectTransform> TutHandFreeze;
  engine::Ref<engine::RectTransform> TutHintInstruction;
  engine::Ref<engine::RectTransform> TutFreezeInstruction;
  engine::Vec2 tempAnchoredPosHint, tempAnchoredPosFreeze;

  engine::Vec2 TransformTimeProgressAnchorMin, TransformTimeProgressAnchorMax;
  engine::Vec2 TransformPanelStarAnchorMin, TransformPanelStarAnchorMax;
  engine::Vec2 TransformPanelLevelAnchorMin, TransformPanelLevelAnchorMax;
  engine::Vec2 TransformButtonPauseAnchorMin, TransformButtonPauseAnchorMax;
  bool panelAnchorsRemembered_ = false;

  int StarCount = 0;
  bool isPreventFastHint = false;

  void Start() override;
  void RememberPanelAnchors();
  void LateUpdate() override;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override;

  void OnPauseClicked();
  void OnHintClicked();
  void OnFreezeTimeClicked();
  void OnHintChange() { UpdateBoosterUI(); }
  void OnFreezeChange() { UpdateBoosterUI(); }
  void UpdateBoosterUI();
  void UpdateLevelText();
  void UpdateTextLevelAndBoosterUI();
  void ShowTimeProgress();
  void ShowTopRightFunctionButton();
  void HideTopRightFunctionButton();
  void UpdateStarQuanlityText();

  // A new level starts (or a saved one is restored): the tutorial is reset, the star
  // count goes back to 0 and, from the third level on, the combo bar shows with its
  // combo reset.
  void OnStartNewLevel();
  // A match: k stars for the k-th match of a combo chain (`position` and `combo` do not
  // change the result).
  void OnMatch(engine::Vec3 position, int combo);
  // One bonus star from the clock's countdown at a clear.
  void AddStarOnClear();
  // The extra-time pre-booster flies to the clock and adds 60 s.
  void OnUsePreboosterTime();
  // Screen y of the banner strip's top edge, 0 while no strip is shown.
  float BannerStripTop() const;

  // Stars in the air (for tests and the debug overlay).
  int flyingStars() const { return flyingStars_; }

 private:
  engine::Routine IAddStar(bool fromMatching);
  void PlaceByMarkers();

  void LandStar(engine::GameObject* star);
  void SyncClock();
  void SyncTutorial();
  void SyncObjectHand(TutorialManager& tut);
  void SyncBoosterTutorial(TutorialManager& tut);
  void OpenBoosterShop(BoosterType type);
  bool ClockPanelResting() const;

  int flyingStars_ = 0;
  float placedOverStrip_ = 0;
  // Which booster button stands in front of the dimming now.
  bool hintInFront_ = false, freezeInFront_ = false;
  bool handRestTaken_ = false;
};
