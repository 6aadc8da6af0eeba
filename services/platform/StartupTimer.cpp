/*
 * Keeps one start point in a function-local static, set by whichever call comes first and left
 * alone by later ones, on a clock that never goes back.
 */
#include "services/platform/StartupTimer.h"

#include <chrono>
#include <optional>

namespace {
std::optional<std::chrono::steady_clock::time_point>& Start() {
  static std::optional<std::chrono::steady_clock::time_point> start;
  return start;
}
}  // namespace

void StartupTimer::MarkProcessStart() {
  if (!Start()) Start() = std::chrono::steady_clock::now();
}

double StartupTimer::SecondsSinceStart() {
  MarkProcessStart();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - *Start()).count();
}
