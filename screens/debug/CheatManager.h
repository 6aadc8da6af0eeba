#pragma once

#include "engine/core/Math.h"
#include "foundation/MonoSingleton.h"

#include <string>

// The developers' cheats (debug builds only): jumps of the player's progress, the cheat
// layout of the play field, and the floor's look. With `enableCheat` on (a setting of the
// scene, off unless a developer turns it on in the panel before a start) the start flips
// between a big level and the tutorial, and holding a touch for 3 s goes back to the
// tutorial (5 s: level 15 with the tutorial done). The panel's buttons do the same by hand.
class CheatManager : public MonoSingleton<CheatManager> {
 public:
  static constexpr const char* KEY_CHEAT_MANAGER = "cheat_manager";  // int
  static inline bool ENABLE_CHEAT = false;

  bool enableCheat = false;
  int currentIdx = 0;
  engine::Color colorOrange = engine::Color::Hex(0xffb070);
  engine::Color colorDarkBlue = engine::Color::Hex(0x283c64);
  float holdTime = 0;
  bool countTime = true;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The next of the floor's three looks (plain, orange, dark blue).
  void ChangeBackground();
  void SetLevel(int level, bool finishTutorial);
  void BackToTutorial();
  void AddCoins(int coins);
  // The cheat layout: every level 120 pairs, a day on the clock.
  void SetCheatLayout(bool on);

 private:
  engine::Color normalFloor_{};
  bool haveNormalFloor_ = false;
};
