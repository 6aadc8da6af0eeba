#pragma once

#include "app/BalanceResult.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// One row of the balance report: how one level went for one skill under one configuration.
struct BalanceRow {
  std::string config;
  int level = 0;
  double skill = 0;
  double errorRate = 0;
  int runs = 0;  // units with an outcome (cleared, timeup or stuck)
  int cleared = 0;
  int timeUps = 0;
  int stuck = 0;
  int failed = 0;
  std::optional<double> clearRate;       // cleared / runs
  std::optional<double> timeLeftMedian;  // share of the level time; a failed try counts 0
  std::optional<double> timeLeftP10;
  std::optional<double> starsMean;  // over the clears
  int pairs = 0;
  double levelTime = 0;
};

// Puts result lines together into report rows. A unit seen twice (a rerun, a second
// results file) counts once: a result beats a failure, else the first line stays.
// Lines that are not result lines are noted, not fatal, so partial output still
// gives a report.
class BalanceCollector {
 public:
  // `where` names the line in notes ("results.jsonl:12"). False for a line that is not
  // a result line (blank lines are skipped and count as read).
  bool AddLine(const std::string& line, const std::string& where);
  void Add(const BalanceResult& result);
  // Every line of a file ("-": standard input). False (and `error`) when it cannot be read.
  bool AddFile(const std::string& path, std::string* error);

  std::vector<BalanceRow> Rows() const;
  // Units that failed and have no result, in sweep order.
  std::vector<BalanceResult> Failures() const;
  // Lines that were not results, and units seen under one configuration with two documents.
  // Only the first few are kept; `problemCount` counts them all.
  const std::vector<std::string>& problems() const { return problems_; }
  int problemCount() const { return problemCount_; }
  // The remote configuration document of each configuration seen ("" = built-in values).
  std::map<std::string, std::string> ConfigFiles() const;
  size_t unitCount() const { return results_.size(); }
  int duplicates() const { return duplicates_; }

  // The p-quantile (0..1) of `values` by linear interpolation between closest ranks.
  static double Quantile(std::vector<double> values, double p);

 private:
  using Key = std::tuple<bool, std::string, int, double, double, uint64_t>;
  static Key KeyOf(const BalanceUnit& u);
  void Note(std::string problem);

  std::map<Key, BalanceResult> results_;
  std::vector<std::string> problems_;
  int problemCount_ = 0;
  int duplicates_ = 0;
};
