#pragma once

#include "app/BalanceResult.h"

#include <functional>
#include <string>
#include <vector>

// Runs the units of a sweep as child processes of one executable (`balance --unit`),
// at most `jobs` at a time, and hands over each result as its child ends. A child that
// exits badly, prints no result line or runs past the wall-clock limit gives a "failed"
// result. SIGINT or SIGTERM stops the run cleanly: no new child starts, the running
// ones are ended, and what finished is kept.
class BalanceRunner {
 public:
  struct Options {
    std::string executable = "/proc/self/exe";
    int jobs = 1;
    // A unit is bounded in simulated time; this catches a child that hangs anyway.
    double unitWallLimitSeconds = 30 * 60;
    bool progress = true;             // report progress on standard error
    bool progressIsTerminal = false;  // a bar redrawn in place, else plain lines
  };
  struct Summary {
    int finished = 0;  // results handed over (failed ones included)
    int failed = 0;
    int notRun = 0;  // units never started or ended by a stop
    bool interrupted = false;
  };
  using OnResult = std::function<void(const BalanceResult&)>;

  explicit BalanceRunner(Options options) : options_(std::move(options)) {}

  Summary Run(const std::vector<BalanceUnit>& units, const OnResult& onResult);

  // Asks a running Run to stop (safe from a signal handler).
  static void RequestStop();

 private:
  Options options_;
};
