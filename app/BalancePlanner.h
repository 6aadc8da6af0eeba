#pragma once

#include "app/BalanceUnit.h"

#include <optional>
#include <string>
#include <vector>

class CommandLine;

// What a balance sweep covers: level numbers, seeds per level and skill, the skills,
// the bot's error rate, and the configurations (the measured one and, optionally,
// the one to compare it with).
struct BalanceSweep {
  int firstLevel = 1;
  int lastLevel = 1;
  int seeds = 3;
  std::vector<double> skills = {1.5, 3, 5};  // ascending, no repeats
  double errorRate = 0;
  std::string remoteConfig;   // empty: the built-in values
  std::string compareConfig;  // empty: no comparison
};

// Turns a sweep into its units, in one fixed order, and writes them as a plan: one
// shell command per unit and line, for GNU parallel or any batch scheduler.
class BalancePlanner {
 public:
  // The sweep a `twinfall balance` command line asks for; none (and `error`) when the
  // command line is wrong. Files are made absolute, so a plan runs from any folder.
  static std::optional<BalanceSweep> SweepFromCommandLine(const CommandLine& cl, std::string* error);
  // "1.5,3,5" -> {1.5, 3, 5}: sorted, repeats dropped; none when a piece is not above 0.
  static std::optional<std::vector<double>> ParseSkills(const std::string& text);

  // Every unit of the sweep, in sweep order (base before compare, then level, skill, seed).
  static std::vector<BalanceUnit> Units(const BalanceSweep& sweep);

  // `word` as one shell word that the shell gives back unchanged: plain words stay as
  // they are, anything else goes in single quotes.
  static std::string ShellQuote(const std::string& word);
  // The unit as one line of shell: the executable with the unit's arguments, and a
  // "failed" result line printed in its place when it ends without printing one. Arguments with
  // a line break or another control character cannot be one line: none then.
  static std::optional<std::string> PlanLine(const std::string& executable, const BalanceUnit& unit);
  static bool WritePlan(const std::string& path, const std::string& executable,
                        const std::vector<BalanceUnit>& units, std::string* error);
};
