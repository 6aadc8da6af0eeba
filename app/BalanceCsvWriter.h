#pragma once

#include "app/BalanceCollector.h"

#include <string>
#include <vector>

// `balance.csv`: one row per configuration, level and skill, in sweep order, every
// number in a fixed format, so the same results give the same bytes however they
// were gathered. Shares are 0..1; an empty cell has no value (no run, no clock).
//   config, level, skill, error_rate, runs, cleared, clear_rate, time_ups, stuck, failed,
//   time_left_median, time_left_p10, stars_mean, pairs, level_time
class BalanceCsvWriter {
 public:
  static std::string Header();
  static std::string Line(const BalanceRow& row);
  static std::string Text(const std::vector<BalanceRow>& rows);
  static bool Write(const std::string& path, const std::vector<BalanceRow>& rows, std::string* error);
};
