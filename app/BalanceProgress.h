#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// How far a running sweep is: units done, units per minute and the time left. On a
// terminal it is one bar redrawn in place; elsewhere (a log, CI) a plain line now and
// then. Written to standard error, so standard output stays for results.
class BalanceProgress {
 public:
  BalanceProgress(int total, bool terminal, std::FILE* out = stderr);

  void Update(int done, int failed);
  void Finish(int done, int failed, bool interrupted);

  // The text of one report: "37/180 units, 2 failed, 12.3 units/min, about 4m05s left".
  static std::string Text(int done, int total, int failed, double elapsedSeconds, bool withTimeLeft = true);

 private:
  using Clock = std::chrono::steady_clock;
  double Elapsed() const;

  int total_;
  bool terminal_;
  std::FILE* out_;
  Clock::time_point start_;
  double lastDraw_ = -1e9;
  int lastDone_ = -1;
};
