#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "foundation/SingletonMono.h"

namespace engine {
class Camera;
}
class ClockController;
class TutorialManager;
class GameLogicController;

// The scene-wide controller of play. It owns the flags that gate input, starts
// each level (level index, pair count, time, the spawn routine and the clock),
// routes the pointer and the per-frame step to the match rules and the clock,
// and runs the end of a level: at a clear it records progress and chooses the
// next popup once the clock has turned the time left into stars; at a time-up
// it freezes input. It also saves the unfinished level when the app goes to the
// background and asks for the return interstitial when it comes back.
class GameManager : public Pelorin::SingletonMono<GameManager> {
 public:
  GameManager();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationFocus(bool hasFocus) override;

  void StartNewLevel(bool isRestart);
  void OnStartNewLevel();
  void OnPlayClicked();
  void PointerDown();
  void PointerUp();
  void OnTimeUp();
  void OnContinue();
  void OnPause() { disableTouch = true; }
  void OnResume() { disableTouch = false; }
  void OnClear();
  void AfterClockAddStar();
  void OnGameToHome();
  static void IncreaseStartIndex(int objectCount, float percent);
  void OnHint();
  void OnFreeze();
  bool CanUseBooster() const;
  void UpdateBoundsObject();

  // ----- properties
  bool MouseState() const { return _mouseState; }
  void SetMouseState(bool v) { _mouseState = v; }
  int ObjectCount() const { return _objectCount; }
  void SetObjectCount(int v) { _objectCount = v; }
  bool IsSpawning() const { return isSpawning; }
  void SetIsSpawning(bool v) { isSpawning = v; }
  int CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int v) { currentLevel = v; }
  bool DisableTouch() const { return disableTouch; }
  void SetDisableTouch(bool v) { disableTouch = v; }
  bool IsStarted() const { return isStarted; }
  void SetIsStarted(bool v) { isStarted = v; }
  float RatioScale() const { return ratioScale; }
  TutorialManager* GetTutorialManager() const;
  ClockController* GetClockController() const;

  // ----- scene values
  engine::Ref<engine::Camera> CameraMain;
  engine::Color Blue = engine::Color::Hex(0x2f8cff);

  int numPlayingEffect = 0;
  // Developer runs keep the log on; the game switches it off before its first frame.
  static inline bool keepLogOutput = false;
  static inline engine::Vec3 lastRandomPos = engine::Vec3::NegativeInfinity();

  // Fired when the popup that follows a clear has been chosen; the autoplay runner listens.
  std::function<void(const char* popup)> onAfterClearPopup;
  // Fired when a level starts or a saved one is restored (the journey bot counts levels).
  std::function<void()> onLevelStarted;

  // After the stars of a clear are banked: opens "NewPackProgress" or "Clear" (the star
  // multiplier popup calls it from level 3 on).
  void ChooseWhereToGo();

 private:

  bool _mouseState = false;
  int _objectCount = 0;
  bool isSpawning = false;
  int currentLevel = 0;
  bool disableTouch = true;
  bool isStarted = false;
  // The app went to the background since the last counted return: a second foreground
  // entry without a background in between is the same return.
  bool inBackground_ = false;
  float ratioScale = 1;
  engine::Ref<TutorialManager> _tutorialManager;
  engine::Ref<GameLogicController> _gameLogicController;
};
