#pragma once

// The four boosters: hint and freeze are used during play, magnet and extra time are
// chosen before a level.
enum class BoosterType { Hint = 0, Freeze = 1, Magnet = 2, ExtraTime = 3 };
