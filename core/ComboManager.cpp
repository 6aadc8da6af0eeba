/*
 * Raises, lowers and expires a combo count. AddCombo, SubtractCombo and Reset each refill the
 * timer that Update drains, and Update leaves it alone while the count is 0.
 */
#include "core/ComboManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

void ComboManager::Update() {
  if (combo <= 0) return;
  timer -= engine::Time::deltaTime();
  if (timer <= 0) {
    timer = MAX_TIME;
    combo = 0;
  }
}

void ComboManager::AddCombo() {
  engine::Log::Info("add combo: " + std::to_string(combo));
  // At the cap the count stays 3, but the timer is still refilled below.
  if (combo < 3) ++combo;
  engine::Log::Info("add combo2: " + std::to_string(combo));
  timer = MAX_TIME;
}

void ComboManager::Reset() {
  timer = MAX_TIME;
  combo = 0;
}

void ComboManager::SubtractCombo() {
  timer = MAX_TIME;
  combo = std::max(combo - 1, 0);
}
