/*
 * Turns command line options into a checked BalanceSweep, expands that into a flat list of
 * BalanceUnit values, and writes the list as a text file with one shell command per line.
 * SweepFromCommandLine rejects bad or oversized input before Units allocates anything. WritePlan
 * calls PlanLine for each unit, which quotes every word so that the shell passes it on unchanged.
 * Failures are reported as an empty optional or false, with the reason in `error` where the
 * function takes one.
 */
#include "app/BalancePlanner.h"

#include "app/BalanceResult.h"
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;

// A sweep this large is a typing error, not a plan.
constexpr long long kMaxUnits = 10'000'000;

// Both numbers must use up their whole side of the first dash, so "3-7x", "-7" and "3-" fail. They
// are read as long long and range-checked before narrowing to int, and the outputs are set only on
// success.
bool ParseLevels(const std::string& text, int* first, int* last) {
  auto dash = text.find('-');
  if (dash == std::string::npos) return false;
  long long a = 0, b = 0;
  auto [p1, e1] = std::from_chars(text.data(), text.data() + dash, a);
  auto [p2, e2] = std::from_chars(text.data() + dash + 1, text.data() + text.size(), b);
  if (e1 != std::errc() || p1 != text.data() + dash || e2 != std::errc() || p2 != text.data() + text.size())
    return false;
  if (a < 1 || b < a || b > std::numeric_limits<int>::max()) return false;
  *first = static_cast<int>(a);
  *last = static_cast<int>(b);
  return true;
}

// NaN fails both comparisons and is rejected. `out` may already have been overwritten when this
// returns false.
bool ParseRate(const std::string& text, double* out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && p == text.data() + text.size() && *out >= 0 && *out <= 1;
}

// An empty path stays empty, because it stands for the built-in values and must not turn into the
// current folder. If the absolute path cannot be found, the path is returned as given.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  return ec ? path : abs.lexically_normal().string();
}

// A list of what may stay unquoted; anything not on it, such as a space, `$`, `~` or `=`, makes
// ShellQuote quote the word.
bool IsPlainShellChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == '/' || c == ',' || c == ':' || c == '+' || c == '@' || c == '%';
}

// The cast matters where char is signed: bytes of UTF-8 text would be negative there and count as
// below 0x20.
bool HasControlChar(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

}  // namespace

std::optional<std::vector<double>> BalancePlanner::ParseSkills(const std::string& text) {
  std::vector<double> skills;
  size_t start = 0;
  // The `<=` gives a trailing comma one more, empty piece, which fails to parse; an empty text
  // fails the same way. Without a further comma, start ends up at size + 1 and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    double v = 0;
    auto [p, ec] = std::from_chars(text.data() + start, text.data() + end, v);
    // The negated comparison rejects NaN as well as zero and negatives, and isfinite rejects
    // "inf", which from_chars accepts.
    if (ec != std::errc() || p != text.data() + end || !(v > 0) || !std::isfinite(v)) return std::nullopt;
    skills.push_back(v);
    start = end + 1;
  }
  std::sort(skills.begin(), skills.end());
  skills.erase(std::unique(skills.begin(), skills.end()), skills.end());
  return skills;
}

std::optional<BalanceSweep> BalancePlanner::SweepFromCommandLine(const CommandLine& cl, std::string* error) {
  BalanceSweep s;
  auto levels = cl.Value("--levels");
  if (!levels || !ParseLevels(*levels, &s.firstLevel, &s.lastLevel)) {
    *error = "--levels expects A-B with 1 <= A <= B";
    return std::nullopt;
  }
  // A bad number is recognised by the text in `error`, so the caller must pass an empty string or
  // a valid command line is refused.
  long long seeds = cl.Integer("--seeds", error).value_or(s.seeds);
  if (!error->empty()) return std::nullopt;
  if (seeds < 1 || seeds > 1'000'000) {
    *error = "--seeds must be at least 1";
    return std::nullopt;
  }
  s.seeds = static_cast<int>(seeds);
  if (auto text = cl.Value("--skills")) {
    auto skills = ParseSkills(*text);
    if (!skills) {
      *error = "--skills expects taps per second above 0, separated by commas (1.5,3,5)";
      return std::nullopt;
    }
    s.skills = *skills;
  }
  if (auto text = cl.Value("--error-rate"); text && !ParseRate(*text, &s.errorRate)) {
    *error = "--error-rate must be within 0..1";
    return std::nullopt;
  }
  s.remoteConfig = Absolute(cl.ValueOr("--remote-config", ""));
  s.compareConfig = Absolute(cl.ValueOr("--compare", ""));
  // Computed in long long because the product can exceed int. Levels 1-100 with 3 seeds, 3 skills
  // and a comparison make 100 * 3 * 3 * 2 = 1800 units.
  long long units = (static_cast<long long>(s.lastLevel) - s.firstLevel + 1) * s.seeds *
                    static_cast<long long>(s.skills.size()) * (s.compareConfig.empty() ? 1 : 2);
  if (units > kMaxUnits) {
    *error = "the sweep has " + std::to_string(units) + " units; at most " + std::to_string(kMaxUnits);
    return std::nullopt;
  }
  return s;
}

std::vector<BalanceUnit> BalancePlanner::Units(const BalanceSweep& sweep) {
  std::vector<BalanceUnit> units;
  std::vector<std::pair<const char*, std::string>> configs = {{BalanceUnit::kBase, sweep.remoteConfig}};
  if (!sweep.compareConfig.empty()) configs.emplace_back(BalanceUnit::kCompare, sweep.compareConfig);
  // Sorted and cleared of repeats again, since a sweep filled in directly has not been through
  // ParseSkills.
  std::vector<double> skills = sweep.skills;
  std::sort(skills.begin(), skills.end());
  skills.erase(std::unique(skills.begin(), skills.end()), skills.end());
  for (const auto& [config, file] : configs)
    for (int level = sweep.firstLevel; level <= sweep.lastLevel; ++level) {
      for (double skill : skills)
        for (int seed = 1; seed <= sweep.seeds; ++seed) {
          BalanceUnit u;
          u.config = config;
          u.remoteConfig = file;
          u.level = level;
          u.skill = skill;
          u.seed = static_cast<uint64_t>(seed);
          u.errorRate = sweep.errorRate;
          units.push_back(std::move(u));
        }
      // Leaves before ++level would overflow, which is undefined for int; the loop condition alone
      // could not end at the largest level.
      if (level == std::numeric_limits<int>::max()) break;
    }
  return units;
}

// Inside single quotes the shell treats everything literally except the quote itself, so it's
// becomes 'it'\''s'. An empty word becomes '', as it would otherwise vanish from the command.
std::string BalancePlanner::ShellQuote(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), IsPlainShellChar)) return word;
  std::string out = "'";
  for (char c : word) {
    if (c == '\'')
      out += "'\\''";  // close the quotes, an escaped quote, open them again
    else
      out += c;
  }
  return out + "'";
}

std::optional<std::string> BalancePlanner::PlanLine(const std::string& executable, const BalanceUnit& unit) {
  std::vector<std::string> words = {executable};
  for (auto& a : unit.Arguments()) words.push_back(std::move(a));
  std::string line;
  for (const auto& w : words) {
    if (HasControlChar(w)) return std::nullopt;
    if (!line.empty()) line += ' ';
    line += ShellQuote(w);
  }
  // Prepared now, as a crashed unit cannot report itself. In the finished line, status 0 skips the
  // rest, status 1 satisfies the test, and another status, such as 139, reaches printf. The text
  // is an argument for %s, so percent signs and backslashes in it are printed as they are.
  std::string failed = BalanceResult::Failed(unit, "the unit ended with an error").ToJsonLine();
  if (HasControlChar(failed)) return std::nullopt;
  // Status 1: the unit printed its own "failed" line. Anything else (a crash, no such
  // program) printed nothing, so the plan prints one in its place.
  return line + " || [ $? -eq 1 ] || printf '%s\\n' " + ShellQuote(failed);
}

bool BalancePlanner::WritePlan(const std::string& path, const std::string& executable,
                               const std::vector<BalanceUnit>& units, std::string* error) {
  // The whole plan is assembled before the file is opened, so a unit that cannot be written leaves
  // an existing plan untouched.
  std::string text;
  for (const auto& u : units) {
    auto line = PlanLine(executable, u);
    if (!line) {
      *error = "a file name with a line break or control character cannot go into a plan";
      return false;
    }
    text += *line + "\n";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
