#pragma once

#include "core/CustomLevelCondition.h"

#include <memory>
#include <string>
#include <string_view>

// Turns the key of a custom level rule node into its condition:
// "odd", "even", "hard" (every tenth level), a level number ("5"), "%N" (every
// N-th level), "fromN", "toN", "level" (always). Any other key gives the base
// condition, which never holds.
class CustomLevelCondition_Creator {
 public:
  static std::unique_ptr<CustomLevelCondition> CreateFrom(const std::string& key);

  // A 32-bit decimal integer with an optional sign and surrounding white space.
  static bool TryParseInt(std::string_view text, int* out);
};
