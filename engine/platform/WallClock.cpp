/*
 * Keeps one process-wide, unowned clock pointer, with the system clock answering while it is null.
 */
#include "engine/platform/WallClock.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<WallClock*> g_installed{nullptr};
}  // namespace

WallClock& WallClock::Current() {
  if (WallClock* c = g_installed.load(std::memory_order_acquire)) return *c;
  static SystemWallClock system;
  return system;
}

void WallClock::SetCurrent(WallClock* clock) {
  g_installed.store(clock, std::memory_order_release);
}

// Installs and remembers in one atomic step. Nested scopes must end in reverse order, or an older
// clock is put back.
ScopedWallClock::ScopedWallClock(WallClock& clock)
    : previous_(g_installed.exchange(&clock, std::memory_order_acq_rel)) {}

ScopedWallClock::~ScopedWallClock() { g_installed.store(previous_, std::memory_order_release); }

}  // namespace engine
