#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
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
  // A decimal integer option; `error` is set when it is present but not a number.
  std::optional<long long> Integer(const std::string& option, std::string* error) const;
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
