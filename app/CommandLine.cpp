#include "app/CommandLine.h"

#include <charconv>

const std::set<std::string>& CommandLine::ValueOptions() {
  static const std::set<std::string> options = {
      "--data-dir", "--seed",  "--settings", "--device", "--levels", "--count",  "--level",
      "--screenshot", "--after", "--remote-config", "--from", "--to", "--fails", "--skill",
      "--error-rate", "--taps-per-second", "--frames", "--size", "--msaa", "--lang",
      "--policy", "--at-screen", "--popup"};
  return options;
}

const std::set<std::string>& CommandLine::FlagOptions() {
  static const std::set<std::string> flags = {"--help",  "-h",     "--version", "--headless",
                                              "--autoplay", "--resume", "--json", "--window",
                                              "--verbose", "--hold", "--journey", "--startup"};
  return flags;
}

CommandLine CommandLine::Parse(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("-", 0) != 0 || a == "-") {
      cl.positional_.push_back(a);
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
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
        value = argv[++i];
      }
      cl.values_[name] = value;
    } else if (FlagOptions().count(name) && !inlineValue) {
      cl.flags_.insert(name == "-h" ? "--help" : name);
    } else {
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

std::optional<long long> CommandLine::Integer(const std::string& option, std::string* error) const {
  auto v = Value(option);
  if (!v) return std::nullopt;
  long long out = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  if (ec != std::errc() || p != v->data() + v->size()) {
    if (error) *error = option + " expects a whole number, got '" + *v + "'";
    return std::nullopt;
  }
  return out;
}
