/*
 * Turns report rows into CSV text and writes it to a file in one go. Header and Line each list the
 * same fifteen columns, and a change to one must be made in the other, or values end up under the
 * wrong names. Text joins them with plain newlines, which binary mode in Write keeps unchanged on
 * every platform.
 */
#include "app/BalanceCsvWriter.h"

#include "app/BalanceUnit.h"

#include <cstdio>
#include <fstream>

namespace {

// A missing value gives an empty cell, which keeps it apart from a real 0: with 3 decimals, 0 is
// written as 0.000.
std::string Fixed(const std::optional<double>& v, int decimals) {
  if (!v) return "";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
  return buf;
}

}  // namespace

std::string BalanceCsvWriter::Header() {
  return "config,level,skill,error_rate,runs,cleared,clear_rate,time_ups,stuck,failed,"
         "time_left_median,time_left_p10,stars_mean,pairs,level_time";
}

std::string BalanceCsvWriter::Line(const BalanceRow& r) {
  // The configuration is "base" or "compare" and the numbers need no quoting.
  return r.config + "," + std::to_string(r.level) + "," + BalanceUnit::NumberText(r.skill) + "," +
         BalanceUnit::NumberText(r.errorRate) + "," + std::to_string(r.runs) + "," +
         std::to_string(r.cleared) + "," + Fixed(r.clearRate, 3) + "," + std::to_string(r.timeUps) + "," +
         std::to_string(r.stuck) + "," + std::to_string(r.failed) + "," + Fixed(r.timeLeftMedian, 3) + "," +
         Fixed(r.timeLeftP10, 3) + "," + Fixed(r.starsMean, 1) + "," + std::to_string(r.pairs) + "," +
         Fixed(r.levelTime, 2);
}

std::string BalanceCsvWriter::Text(const std::vector<BalanceRow>& rows) {
  std::string text = Header() + "\n";
  for (const auto& r : rows) text += Line(r) + "\n";
  return text;
}

bool BalanceCsvWriter::Write(const std::string& path, const std::vector<BalanceRow>& rows,
                             std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << Text(rows);
  // Closing flushes the buffered text, so the check below also catches a full disk, besides a file
  // that could not be opened.
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
