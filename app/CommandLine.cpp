/*
 * Splits the command line into positional words, options with values and flags, then reads the
 * values as numbers or ranges on request. Parse only checks names and whether a value is there;
 * whether a value makes sense is judged when a caller asks for it. The readers give no value both
 * for an absent option and for a bad one, and only the bad one leaves a message in error.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

// Parse refuses a name found in neither this set nor FlagOptions, so a new option has to be added
// to one of them.
const std::set<std::string>& CommandLine::ValueOptions() {
  static const std::set<std::string> options = {
      "--data-dir", "--seed",  "--settings", "--device", "--levels", "--count",  "--level",
      "--screenshot", "--after", "--remote-config", "--from", "--to", "--fails", "--skill",
      "--error-rate", "--taps-per-second", "--frames", "--size", "--msaa", "--lang",
      "--policy", "--at-screen", "--popup", "--ads", "--fps",
      // balance
      "--seeds", "--skills", "--jobs", "--out", "--compare", "--plan", "--config"};
  return options;
}

// A flag takes no value: "--json=1" is reported as an unknown option.
const std::set<std::string>& CommandLine::FlagOptions() {
  static const std::set<std::string> flags = {"--help",  "-h",     "--version", "--headless",
                                              "--autoplay", "--resume", "--json", "--window",
                                              "--verbose", "--hold", "--journey", "--startup", "--unit",
                                              "--collect", "--probe"};
  return flags;
}

CommandLine CommandLine::Parse(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A lone "-" counts as a positional word. Any other word with a leading dash is taken as an
    // option, so a bare "-5" is an unknown one.
    if (a.rfind("-", 0) != 0 || a == "-") {
      cl.positional_.push_back(a);
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // Only names with two dashes are split, and at the first '=': "--out=a=b" gives the value
    // "a=b".
    if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    if (ValueOptions().count(name)) {
      if (!inlineValue) {
        if (i + 1 >= argc) {
          cl.error_ = "option " + name + " needs a value";
          return cl;
        }
        // The next word is taken whatever it looks like, which lets "--seed -5" through; the loop
        // then skips it.
        value = argv[++i];
      }
      // When an option is repeated, the last value wins.
      cl.values_[name] = value;
    } else if (FlagOptions().count(name) && !inlineValue) {
      cl.flags_.insert(name == "-h" ? "--help" : name);
    } else {
      // Parsing ends at the first error, and the returned object keeps what was read before it.
      cl.error_ = "unknown option " + a;
      return cl;
    }
  }
  return cl;
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
  auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string CommandLine::ValueOr(const std::string& option, const std::string& fallback) const {
  return Value(option).value_or(fallback);
}

std::optional<long long> CommandLine::ParseInteger(std::string_view text) {
  long long out = 0;
  // from_chars takes no '+', no spaces and no trailing text, and reports overflow.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // For "12x" the number ends before the text does, so it is refused rather than read as 12.
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return out;
}

// from_chars accepts "inf" and "nan", hence the extra test for a finite value. "1e400" is refused
// as out of range.
std::optional<double> CommandLine::ParseNumber(std::string_view text) {
  double out = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !std::isfinite(out))
    return std::nullopt;
  return out;
}

namespace {

// Keeps the first message, so several options can be read with one error string and checked once
// at the end. A null error is allowed.
void Fail(std::string* error, const std::string& message) {
  if (error && error->empty()) *error = message;
}

std::string Quoted(const std::string& v) { return "'" + v + "'"; }

}  // namespace

// Passing the full range stands for "no limits"; IntegerIn recognises it and leaves the bounds out
// of its message.
std::optional<long long> CommandLine::Integer(const std::string& option, std::string* error) const {
  return IntegerIn(option, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), error);
}

std::optional<long long> CommandLine::IntegerIn(const std::string& option, long long min, long long max,
                                                std::string* error) const {
  auto v = Value(option);
  if (!v) return std::nullopt;
  auto n = ParseInteger(*v);
  bool limited = min != std::numeric_limits<long long>::min() || max != std::numeric_limits<long long>::max();
  std::string expects = limited ? "a whole number from " + std::to_string(min) + " to " + std::to_string(max)
                                : "a whole number";
  // Both bounds are included: with 1 to 10, the values 1 and 10 pass and 11 is refused.
  if (!n || *n < min || *n > max) {
    Fail(error, option + " expects " + expects + ", got " + Quoted(*v));
    return std::nullopt;
  }
  return n;
}

std::optional<double> CommandLine::NumberIn(const std::string& option, double min, double max,
                                            std::string* error) const {
  auto v = Value(option);
  if (!v) return std::nullopt;
  auto n = ParseNumber(*v);
  if (!n || *n < min || *n > max) {
    char range[96];
    std::snprintf(range, sizeof range, "a number from %g to %g", min, max);
    Fail(error, option + " expects " + range + ", got " + Quoted(*v));
    return std::nullopt;
  }
  return n;
}

std::optional<CommandLine::IntegerRange> CommandLine::RangeIn(const std::string& option, long long min,
                                                              long long max, std::string* error) const {
  auto v = Value(option);
  if (!v) return std::nullopt;
  // The first '-' after the first character splits: "3-7". Negative bounds are not levels.
  size_t dash = v->find('-', 1);
  std::optional<long long> a, b;
  // Without a dash both ends stay empty, so a single "5" is refused; one level is written "5-5".
  // "7-3" fails because A must not exceed B.
  if (dash != std::string::npos) {
    a = ParseInteger(std::string_view(*v).substr(0, dash));
    b = ParseInteger(std::string_view(*v).substr(dash + 1));
  }
  if (!a || !b || *a < min || *b > max || *a > *b) {
    Fail(error, option + " expects A-B with " + std::to_string(min) + " <= A <= B <= " + std::to_string(max) +
                    ", got " + Quoted(*v));
    return std::nullopt;
  }
  return IntegerRange{*a, *b};
}
