#pragma once

#include "engine/core/Math.h"
#include "foundation/MonoSingleton.h"

#include <functional>
#include <string>

// What the gameplay tells the screens above it. The gameplay (core/) knows no screen:
// where a level has something to show — a match at a point with its combo, a bonus star,
// booster counts that changed, a popup that is due, the input shield, the ad break — it
// calls the scene's listener. The screens install theirs (ScreenEvents, on the state
// machine's object); a test may install a recording one; a scene with none plays the
// gameplay alone and shows nothing.
//
// Every hook is called at the moment the gameplay decides it, in the order the gameplay
// runs; a listener does its work at once or schedules it itself.
class GameEvents : public MonoSingleton<GameEvents> {
 public:
  // ----- the level's display

  // A new level starts (or a saved one is restored), after the field was emptied.
  virtual void OnStartNewLevel() {}
  // A pair met at `meet` (level 3 on), the combo chain at `combo`.
  virtual void OnMatch(engine::Vec3 meet, int combo) {}
  // A match that left pairs on the field (level 3 on): the combo bar grows.
  virtual void OnComboIncrease() {}
  // The level's last pair went (level 3 on): the combo bar ends.
  virtual void OnLevelComplete() {}
  // A booster count or a booster's availability (freeze, level) changed.
  virtual void OnBoosterCountChanged() {}
  // One bonus star of the clear's countdown of the remaining time.
  virtual void OnClearStar() {}
  // The extra time chosen before the level flies to the clock.
  virtual void OnUsePreboosterTime() {}
  // The level's star total as the screens count it (0 with no screens), and its restore.
  virtual int StarCount() const { return 0; }
  virtual void SetStarCount(int stars) {}

  // ----- the field

  // Screen pixels, from the top of the screen down, that the HUD's top panels cover (the
  // level, stars, clock and pause); 0 with no screens. The field's top wall keeps objects
  // out from under them.
  virtual float TopHudHeight() const { return 0; }
  // Screen pixels, from the bottom of the screen up, that a strip across the bottom covers
  // (the banner's); 0 when there is none. The bottom wall keeps objects above it.
  virtual float BottomHudHeight() const { return 0; }

  // ----- popups and input

  // A popup is due: "Clear", "TimeUp", "StarMultiple", "NewPackProgress" …
  virtual void ShowPopup(const std::string& name) {}
  // Touches stop reaching the field until a screen lowers the shield.
  virtual void EnableShield() {}
  // The in-play ad break opens; `onClosed` runs when it has ended.
  virtual void ShowAdBreak(std::function<void()> onClosed) {}
  // The combo bar's drain stops (time-up) and resumes a little after a continue.
  virtual void PauseComboBar() {}
  virtual void ResumeComboBarWithDelay() {}
};
