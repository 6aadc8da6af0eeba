/*
 * Runs the level countdown and the time text and frost images that show it. Init sets the time and
 * holds the clock for a second, then _Update drains it until OnTimeUp. isAnimating, isAddingTime
 * and isFreeze each suspend the drain and are cleared later from tween callbacks. PrepareAddTime
 * must come before AddTime, which lowers its flag but never raises it. On a clear, IAddStar runs
 * remainTime down itself and gives out stars on the way.
 */
#include "core/ClockController.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/SaveLoadManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/tween/TweenManager.h"
#include "ui/AudioSystem.h"

using engine::DOTween;

std::string ClockController::Format(float seconds) {
  // Seconds round down, and NaN fails the comparison and becomes 0. 125.7 gives 02:05; minutes
  // wrap at 100 to stay two digits.
  int total = seconds > 0 ? static_cast<int>(std::floor(seconds)) : 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (total / 60) % 100, total % 60);
  return buf;
}

void ClockController::Awake() {
  for (auto& f : FreezeImages) {
    f.alpha = 0;
    f.active = false;
  }
}

void ClockController::ShowTime() { TimeText = Format(remainTime); }

void ClockController::Init(float current, float max) {
  isFreeze = false;
  for (auto& f : FreezeImages) {
    // A fade still running would go on writing alpha after this reset.
    DOTween::Kill(&f);
    f.alpha = 0;
  }
  if (GameEvents* events = GameEvents::I()) events->OnBoosterCountChanged();
  isAnimating = true;
  isTimeUp = false;
  remainTime = current;
  maxTime = max;
  ShowTime();
  DOTween::DelayedCall(1, [this] { isAnimating = false; }).SetTarget(static_cast<const engine::Object&>(*this));
}

void ClockController::_Update(float deltaTime) {
  auto* audio = scene().FindSystem<engine::AudioEngine>();
  if ((audio && audio->paused()) || isAddingTime || isAnimating) return;
  if (isFreeze) {
    freezeTimeCounter += deltaTime;
    if (freezeTimeCounter > kFreezeSeconds) EndFreeze();
    return;
  }
  // The clamp makes the last value exactly 0, which the equality test below relies on.
  remainTime = std::max(remainTime - deltaTime, 0.0f);
  std::string before = TimeText;
  ShowTime();
  // Comparing texts gives one tick per displayed second: going from 6.01 to 5.99 turns 00:06 into
  // 00:05 and plays, while further frames within 00:05 stay silent.
  if (TimeText != before && remainTime > 0 && remainTime < 6) AudioSystem::playEffect("Clock", 1);
  if (remainTime == 0) OnTimeUp();
}

void ClockController::_Reset() { TimeText = "00:00"; }

void ClockController::StartFreeze() {
  isFreeze = true;
  FreezeInteractable = false;
  AudioSystem::playEffect("activate_bonus", 0.8f);
  for (auto& f : FreezeImages) {
    f.active = true;
    f.alpha = 0;
    DOTween::Kill(&f);
    // The lambdas hold references into FreezeImages, so the vector must not be resized while a
    // fade runs.
    DOTween::To<float>([&f] { return f.alpha; }, [&f](const float& v) { f.alpha = v; }, 1, fadeDuration)
        .SetTarget(&f);
  }
  freezeTimeCounter = 0;
}

void ClockController::EndFreeze() {
  for (size_t k = 0; k < FreezeImages.size(); ++k) {
    FrostImage& f = FreezeImages[k];
    DOTween::To<float>([&f] { return f.alpha; }, [&f](const float& v) { f.alpha = v; }, 0, fadeDuration)
        .SetTarget(&f)
        .OnComplete([this, k] {
          FreezeImages[k].active = false;
          // Both images fade, but only the first one releases the clock, so the pair does not
          // raise the event twice.
          if (k == 0) {
            isFreeze = false;
            FreezeInteractable = true;
            if (GameEvents* events = GameEvents::I()) events->OnBoosterCountChanged();
          }
        });
  }
}

void ClockController::AddTime(float amount) {
  float from = remainTime;
  // Writes absolute values from the captured start, so any drain in between would be overwritten;
  // a raised isAddingTime keeps _Update out. 20 plus 30 climbs from 20 to 50 in one second.
  DOTween::Float(from, from + amount, 1, [this](float v) {
    remainTime = v;
    ShowTime();
  })
      .SetTarget(static_cast<const engine::Object&>(*this))
      .OnComplete([this] { isAddingTime = false; });
}

void ClockController::OnTimeUp() {
  isTimeUp = true;
  if (SaveLoadManager* save = SaveLoadManager::I()) save->ClearSaveGame();
  GameEvents* events = GameEvents::I();
  if (events) events->ShowPopup("TimeUp");
  GameManager::I()->OnTimeUp();
  if (events) events->PauseComboBar();
}

void ClockController::OnClear() { StartCoroutine(IAddStar(true)); }

int ClockController::ClearStarsFor(float remaining) {
  if (!(remaining > 0)) return 0;
  // 47 s makes ceil(9.4) = 10 steps and ceil(10 / 3) = 4 stars.
  double steps = std::ceil(static_cast<double>(remaining) / 5);
  double stars = std::ceil(steps / 3);
  // Compared as a double before the cast, so a huge time cannot overflow the int.
  return stars >= kMaxClearStars ? kMaxClearStars : static_cast<int>(stars);
}

engine::Routine ClockController::IAddStar(bool checkEffectCardList) {
  if (checkEffectCardList) co_await engine::WaitUntil([] { return GameManager::I()->numPlayingEffect <= 0; });
  isFreeze = false;
  for (auto& f : FreezeImages) {
    DOTween::Kill(&f);
    f.alpha = 0;
    f.active = false;
  }
  if (GameManager::I()->CurrentLevel() != 0) co_await engine::WaitSeconds(0.5f);
  const double start = std::isfinite(remainTime) ? remainTime : 0;
  if (start <= 5.0 * kMaxClearSteps) {
    int count = 0;
    while (remainTime > 0) {
      remainTime -= 5;
      count += 5;
      ShowTime();
      // count holds the seconds since the last star. 40 s gives stars after 15, 30 and 40, the
      // last for the incomplete group, which matches ClearStarsFor.
      if (count == 15 || remainTime <= 0) {
        count = 0;
        if (GameEvents* events = GameEvents::I()) events->OnClearStar();
      }
      co_await engine::WaitSeconds(0.01f);
    }
  } else {
    // Far more time than a level gives (a huge remote time, a pile of extra time):
    // the same stars over kMaxClearSteps steps, computed from the start value so that
    // no float subtraction can stall.
    const int64_t stars = ClearStarsFor(static_cast<float>(start));
    int64_t given = 0;
    for (int step = 1; step <= kMaxClearSteps; ++step) {
      remainTime = static_cast<float>(start - start * step / kMaxClearSteps);
      ShowTime();
      // The share of stars due by this step: 900 s is 60 stars, so one every second step. At the
      // last step due equals stars, so rounding loses none.
      for (int64_t due = stars * step / kMaxClearSteps; given < due; ++given)
        if (GameEvents* events = GameEvents::I()) events->OnClearStar();
      co_await engine::WaitSeconds(0.01f);
    }
  }
  remainTime = 0;
  TimeText = "00:00";
  DOTween::DelayedCall(0.5f, [] { GameManager::I()->AfterClockAddStar(); });
}
