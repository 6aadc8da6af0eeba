/*
 * Gathers the results of single units in a map and folds them into report rows. Lines of a file or
 * of standard input pass through AddLine to Add, which also takes results that are already parsed.
 * Add settles repeated units; Rows, Failures and ConfigFiles then read the map without changing
 * it. The map is sorted by the unit's key, so results may arrive in any order and the rows still
 * come out in sweep order.
 */
#include "app/BalanceCollector.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>

namespace {

// Notes beyond this many say only how many more there were.
constexpr size_t kMaxProblems = 50;

}  // namespace

void BalanceCollector::Note(std::string problem) {
  ++problemCount_;
  if (problems_.size() < kMaxProblems) problems_.push_back(std::move(problem));
}

BalanceCollector::Key BalanceCollector::KeyOf(const BalanceUnit& u) {
  // False sorts before true, which puts the base configuration first. The seed comes last, so the
  // seeds of one row lie side by side as Rows needs. The document is not part of the key, which is
  // why Add compares it separately.
  return {u.config != BalanceUnit::kBase, u.config, u.level, u.skill, u.errorRate, u.seed};
}

bool BalanceCollector::AddLine(const std::string& line, const std::string& where) {
  // Trailing carriage returns and spaces go first, so files with Windows line ends read the same
  // and a line of spaces counts as blank.
  std::string text = line;
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.empty()) return true;
  std::string error;
  auto r = BalanceResult::FromJsonLine(text, &error);
  if (!r) {
    constexpr size_t kShown = 80;
    Note(where + ": " + error + ": " + (text.size() > kShown ? text.substr(0, kShown) + "..." : text));
    return false;
  }
  Add(*r);
  return true;
}

void BalanceCollector::Add(const BalanceResult& result) {
  // emplace leaves an existing entry alone and returns it, so `it` is the earlier result of the
  // same unit when nothing was inserted.
  auto [it, inserted] = results_.emplace(KeyOf(result.unit), result);
  if (inserted) return;
  ++duplicates_;
  BalanceResult& kept = it->second;
  if (kept.unit.remoteConfig != result.unit.remoteConfig)
    Note("level " + std::to_string(result.unit.level) + " of " + result.unit.config +
         " has results of two documents: '" + kept.unit.remoteConfig + "' and '" + result.unit.remoteConfig +
         "'; the first is kept");
  if (kept.failed() && !result.failed()) kept = result;
}

bool BalanceCollector::AddFile(const std::string& path, std::string* error) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) {
      *error = "cannot read " + path;
      return false;
    }
    in = &file;
  }
  std::string line;
  // AddLine's answer is not used: a bad line becomes a note with its file and line number, counted
  // from 1, and reading goes on.
  for (long long n = 1; std::getline(*in, line); ++n) AddLine(line, path + ":" + std::to_string(n));
  return true;
}

// Takes a copy because it sorts. For 0.2, 0.4, 0.6, 1.0 and p = 0.1 the position is 0.3, between
// the first two values, which gives 0.2 + 0.2 * 0.3 = 0.26. Empty input gives 0.
double BalanceCollector::Quantile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  double pos = p * static_cast<double>(values.size() - 1);
  size_t lo = static_cast<size_t>(std::floor(pos));
  // Stays on the last value when p is 1 or there is a single value.
  size_t hi = std::min(lo + 1, values.size() - 1);
  return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
}

std::vector<BalanceRow> BalanceCollector::Rows() const {
  std::vector<BalanceRow> rows;
  std::vector<double> shares, stars;
  bool haveLevel = false;
  // Finishes the last row from the gathered shares and stars, then empties them for the next. It
  // has to run before a new row is pushed and once more after the loop, or the last row would lack
  // its statistics.
  auto close = [&]() {
    if (rows.empty()) return;
    BalanceRow& row = rows.back();
    // Without runs the rate stays empty, which differs from a rate of 0.
    if (row.runs > 0) row.clearRate = static_cast<double>(row.cleared) / row.runs;
    if (!shares.empty()) {
      row.timeLeftMedian = Quantile(shares, 0.5);
      row.timeLeftP10 = Quantile(shares, 0.1);
    }
    if (!stars.empty()) {
      double sum = 0;
      for (double s : stars) sum += s;
      row.starsMean = sum / static_cast<double>(stars.size());
    }
    shares.clear();
    stars.clear();
    haveLevel = false;
  };
  // The map's order is the sweep order, so one pass groups the seeds of each row.
  for (const auto& [key, r] : results_) {
    const BalanceUnit& u = r.unit;
    bool same = !rows.empty() && rows.back().config == u.config && rows.back().level == u.level &&
                rows.back().skill == u.skill && rows.back().errorRate == u.errorRate;
    if (!same) {
      close();
      BalanceRow row;
      row.config = u.config;
      row.level = u.level;
      row.skill = u.skill;
      row.errorRate = u.errorRate;
      rows.push_back(row);
    }
    BalanceRow& row = rows.back();
    // A failed unit has no outcome, so it is counted apart and stays out of the rates, medians and
    // stars.
    if (r.failed()) {
      ++row.failed;
      continue;
    }
    ++row.runs;
    if (r.result == "cleared") {
      ++row.cleared;
      stars.push_back(r.stars);
    } else if (r.result == "timeup") {
      ++row.timeUps;
    } else {
      ++row.stuck;
    }
    // A result without a share is left out of the median rather than counted as 0.
    if (auto share = r.TimeLeftShare()) shares.push_back(*share);
    if (!haveLevel) {
      // Every seed starts the level the same way; the lowest seed speaks for them.
      row.pairs = r.pairs;
      row.levelTime = r.levelTime;
      haveLevel = true;
    }
  }
  close();
  return rows;
}

std::vector<BalanceResult> BalanceCollector::Failures() const {
  std::vector<BalanceResult> failed;
  for (const auto& [key, r] : results_)
    if (r.failed()) failed.push_back(r);
  return failed;
}

std::map<std::string, std::string> BalanceCollector::ConfigFiles() const {
  std::map<std::string, std::string> files;
  // The first document in sweep order stands for its configuration; emplace ignores later ones.
  for (const auto& [key, r] : results_) files.emplace(r.unit.config, r.unit.remoteConfig);
  return files;
}
