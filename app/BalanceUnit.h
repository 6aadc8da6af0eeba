#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

// One piece of a balance sweep: the bot plays one level once, on a fresh data folder,
// under one remote configuration, at one skill, with one seed. A unit is deterministic:
// the same unit gives the same result line wherever and however often it runs.
struct BalanceUnit {
  // The two configurations of a sweep: the one measured, and the one `--compare` names.
  static constexpr const char* kBase = "base";
  static constexpr const char* kCompare = "compare";

  std::string config = kBase;  // kBase or kCompare
  std::string remoteConfig;    // the remote configuration document; empty: built-in values
  int level = 1;               // level number (index + 1)
  double skill = 4;            // taps per second
  uint64_t seed = 1;
  double errorRate = 0;

  // The arguments after the executable's name that run this unit
  // (`balance --unit --config C --level L --skill K --seed S --error-rate E [--remote-config F]`).
  std::vector<std::string> Arguments() const;

  // Sweep order: base before compare, then level, skill, error rate and seed.
  auto SortKey() const {
    return std::make_tuple(config != kBase, config, level, skill, errorRate, seed, remoteConfig);
  }
  bool operator<(const BalanceUnit& o) const { return SortKey() < o.SortKey(); }
  bool operator==(const BalanceUnit& o) const { return SortKey() == o.SortKey(); }

  // The shortest text that reads back as the same number ("1.5", "3", "0.05"): used on
  // command lines, in result lines and in the report, so every path agrees.
  static std::string NumberText(double value);
};
