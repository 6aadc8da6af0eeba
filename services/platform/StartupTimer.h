#pragma once

// Time since the process started, for the startup figure `--verbose` prints. main()
// marks the start first thing; without a mark the clock starts at the first call.
class StartupTimer {
 public:
  static void MarkProcessStart();
  static double SecondsSinceStart();
};
