#pragma once

#include "foundation/SingletonMono.h"

// The impact kinds of the game: light for taps, coin ticks, spawning objects and small
// rewards, medium for a match.
enum class HapticTypes { LightImpact, MediumImpact };

// Plays haptic impacts through the scene's haptics service when the player's
// "vibrate" setting is on (read at each request). Always reachable through I().
class VibrateManager : public Pelorin::SingletonMono<VibrateManager> {
 public:
  void Haptic(HapticTypes types);

  // The impact without a look at the setting, for callers that go to the haptics
  // service themselves and test the setting first.
  static void PlayImpact(HapticTypes types);
};
