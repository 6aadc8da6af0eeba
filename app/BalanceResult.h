#pragma once

#include "app/BalanceUnit.h"

#include <optional>
#include <string>

// What one unit gave, as one JSON line: the unit itself (so that lines gathered anywhere
// can be put together without the command that planned them) and how the level went.
//   result "cleared"  every pair matched before the clock ran out
//          "timeup"   the clock ran out
//          "stuck"    neither within the bound on simulated play time
//          "failed"   the unit did not run to the end (`error` says why)
struct BalanceResult {
  BalanceUnit unit;
  std::string result;
  int pairs = 0;         // pairs the level started with
  double levelTime = 0;  // seconds the clock started with (0: no clock)
  double timeLeft = 0;   // seconds left at the clear
  int stars = 0;
  int matches = 0;
  int pairsLeft = 0;
  std::string error;

  static BalanceResult Failed(const BalanceUnit& unit, std::string error);

  bool failed() const { return result == "failed"; }
  bool cleared() const { return result == "cleared"; }
  // Time left as a share of the level's time: 0 when not cleared; none without a clock.
  std::optional<double> TimeLeftShare() const;

  std::string ToJsonLine() const;
  // None (and `error`) for a line that is not a complete result line.
  static std::optional<BalanceResult> FromJsonLine(const std::string& line, std::string* error);
};
