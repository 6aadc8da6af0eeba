#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "foundation/MonoSingleton.h"

// The level's countdown. It ticks only when the game controller advances it, so
// it stands still while objects spawn, in popups and on the tutorial level; it
// ticks audibly in the last seconds, reports the time-up, can freeze for 10 s and
// take a time bonus, and at a clear turns the time left into bonus stars.
class ClockController : public MonoSingleton<ClockController> {
 public:
  static constexpr float fadeDuration = 0.2f;
  static constexpr float kFreezeSeconds = 10;
  // The clear turns the remaining time into stars 5 s a step, a star every third
  // step and one for the last. Beyond this many steps (600 s left) the countdown
  // takes larger steps, so that it ends in bounded time whatever the clock holds;
  // the stars stay one per 15 s, up to kMaxClearStars.
  static constexpr int kMaxClearSteps = 120;
  static constexpr int kMaxClearStars = 1000;
  // Stars the clear gives for `remaining` seconds: ceil(ceil(remaining / 5) / 3), capped.
  static int ClearStarsFor(float remaining);

  void Awake() override;

  void Init(float current, float max);
  void _Update(float deltaTime);
  void _Reset();
  void StartFreeze();
  void EndFreeze();
  void PrepareAddTime() { isAddingTime = true; }
  void AddTime(float amount);
  void OnTimeUp();
  void ForceTimeUp() { remainTime = 0; }
  void OnClear();
  engine::Routine IAddStar(bool checkEffectCardList);

  float RemainTime() const { return remainTime; }
  void SetRemainTime(float t) { remainTime = t; }
  float MAXTime() const { return maxTime; }
  bool IsTimeUp() const { return isTimeUp; }
  bool IsFreeze() const { return isFreeze; }
  bool IsAnimating() const { return isAnimating; }
  bool IsAddingTime() const { return isAddingTime; }

  // "mm:ss" of a time in seconds (negative times show as 00:00).
  static std::string Format(float seconds);

  // What the HUD shows: the time text, the frost images' alpha and active flags,
  // and whether the freeze button takes touches.
  std::string TimeText = "00:00";
  struct FrostImage {
    float alpha = 0;
    bool active = false;
  };
  std::vector<FrostImage> FreezeImages = std::vector<FrostImage>(2);
  bool FreezeInteractable = true;

 private:
  void ShowTime();

  float remainTime = 0;
  float maxTime = 0;
  bool isAnimating = false;
  bool isTimeUp = false;
  bool isFreeze = false;
  float freezeTimeCounter = 0;
  bool isAddingTime = false;
};
