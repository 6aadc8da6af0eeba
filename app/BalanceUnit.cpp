/*
 * Writes a unit as the arguments a child process is started with, numbers included.
 */
#include "app/BalanceUnit.h"

#include <charconv>

std::vector<std::string> BalanceUnit::Arguments() const {
  std::vector<std::string> args = {"balance",      "--unit",
                                   "--config",     config,
                                   "--level",      std::to_string(level),
                                   "--skill",      NumberText(skill),
                                   "--seed",       std::to_string(seed),
                                   "--error-rate", NumberText(errorRate)};
  // Left out when empty; ParseBalanceUnit then falls back to an empty name, which gives the same
  // unit.
  if (!remoteConfig.empty()) {
    args.push_back("--remote-config");
    args.push_back(remoteConfig);
  }
  return args;
}

std::string BalanceUnit::NumberText(double value) {
  if (value == 0) return "0";  // also for -0
  char buffer[32];
  // to_chars adds no terminating zero, so the end pointer sets the length.
  auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, p);
}
