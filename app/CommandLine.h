#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The command line of `twinfall`: `--name value` options, `--flag` switches and
// positional words (subcommands such as `data show`). Which options take a value
// is declared up front, so `--headless --seed 3` parses without guessing.
class CommandLine {
 public:
  static CommandLine Parse(int argc, char** argv);

  bool Has(const std::string& flag) const { return flags_.count(flag) > 0; }
  std::optional<std::string> Value(const std::string& option) const;
  std::string ValueOr(const std::string& option, const std::string& fallback) const;
  // Typed options. Each returns the value when the option is given and valid, and
  // none when it is absent or invalid; an invalid value sets `error` (unless an
  // earlier one is already there, so a caller may read several options and check
  // once) to a message naming the option. Values are never wrapped or cut: a
  // whole number is all digits (an optional '-' first), a number is a finite
  // decimal, and either must lie in [min, max].
  std::optional<long long> Integer(const std::string& option, std::string* error) const;
  std::optional<long long> IntegerIn(const std::string& option, long long min, long long max,
                                     std::string* error) const;
  std::optional<double> NumberIn(const std::string& option, double min, double max, std::string* error) const;
  // "A-B" with min <= A <= B <= max.
  struct IntegerRange {
    long long first;
    long long last;
  };
  std::optional<IntegerRange> RangeIn(const std::string& option, long long min, long long max,
                                      std::string* error) const;

  // The same parsing for a word that is not an option value.
  static std::optional<long long> ParseInteger(std::string_view text);
  static std::optional<double> ParseNumber(std::string_view text);
  const std::vector<std::string>& positional() const { return positional_; }
  const std::string& error() const { return error_; }

  static const std::set<std::string>& ValueOptions();
  static const std::set<std::string>& FlagOptions();

 private:
  std::set<std::string> flags_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
  std::string error_;
};
