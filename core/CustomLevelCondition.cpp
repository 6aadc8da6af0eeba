/*
 * Decides for each kind of rule whether a level matches and which list position it takes.
 * IsCorrectCondition and GetIndexByLevel are independent, so the index functions also return a
 * usable value for levels that do not match. The root's condition hands out the level itself,
 * which may be negative, and the others return 0 or more. Indexes are not limited to a list's
 * size; the caller wraps them.
 */
#include "core/CustomLevelCondition.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Condition numbers come from remote keys, so the arithmetic is done in 64 bits and
// brought back into int range: no key can make it overflow.
int Clamp(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int CustomLevelCondition::GetIndexByLevel(int level) const { return level <= 0 ? 0 : level - 1; }
bool CustomLevelCondition::IsCorrectCondition(int) const { return false; }
std::string CustomLevelCondition::ToString() const { return "CustomLevelCondition"; }

int CustomLevelCondition_True::GetIndexByLevel(int level) const { return level; }
bool CustomLevelCondition_True::IsCorrectCondition(int) const { return true; }
std::string CustomLevelCondition_True::ToString() const { return "CustomLevelCondition_True"; }

int CustomLevelCondition_Level::GetIndexByLevel(int) const { return 0; }
bool CustomLevelCondition_Level::IsCorrectCondition(int level) const {
  return level == exactlyLevel;
}
std::string CustomLevelCondition_Level::ToString() const {
  return "CustomLevelCondition_Level " + std::to_string(exactlyLevel);
}

int CustomLevelCondition_From::GetIndexByLevel(int level) const {
  // fromLevel may be negative: -2000000000 at level 1000000000 differs by 3000000000, which does
  // not fit an int.
  return level < fromLevel ? 0 : Clamp(int64_t{level} - fromLevel);
}
bool CustomLevelCondition_From::IsCorrectCondition(int level) const { return level >= fromLevel; }
std::string CustomLevelCondition_From::ToString() const {
  return "CustomLevelCondition_From " + std::to_string(fromLevel);
}

int CustomLevelCondition_To::GetIndexByLevel(int level) const { return level <= 0 ? 0 : level - 1; }
bool CustomLevelCondition_To::IsCorrectCondition(int level) const { return level <= toLevel; }
std::string CustomLevelCondition_To::ToString() const {
  return "CustomLevelCondition_To " + std::to_string(toLevel);
}

int CustomLevelCondition_Divisible::GetIndexByLevel(int level) const {
  // Keeps out division by zero and negative results: 5 / 10 - 1 would be -1. For value 10, level
  // 30 gives index 2.
  if (divisibleValue < 1 || divisibleValue > level) return 0;
  return level / divisibleValue - 1;
}
bool CustomLevelCondition_Divisible::IsCorrectCondition(int level) const {
  // The zero test must come first. The 64-bit operand matters for the lowest int modulo -1, which
  // overflows in int. Level 0 matches every non-zero value.
  return divisibleValue != 0 && int64_t{level} % divisibleValue == 0;
}
std::string CustomLevelCondition_Divisible::ToString() const {
  return "CustomLevelCondition_Divisible " + std::to_string(divisibleValue);
}

int CustomLevelCondition_OddNumber::GetIndexByLevel(int level) const {
  // Levels 1, 3 and 5 take entries 0, 1 and 2.
  return level <= 0 ? 0 : (level - 1) / 2;
}
// The remainder of a negative odd number is -1, so negative levels do not match.
bool CustomLevelCondition_OddNumber::IsCorrectCondition(int level) const { return level % 2 == 1; }
std::string CustomLevelCondition_OddNumber::ToString() const {
  return "CustomLevelCondition_OddNumber";
}

int CustomLevelCondition_EvenNumber::GetIndexByLevel(int level) const {
  // Levels 2, 4 and 6 take entries 0, 1 and 2; level 0 and negative even levels match as well and
  // share entry 0.
  return level < 2 ? 0 : level / 2 - 1;
}
bool CustomLevelCondition_EvenNumber::IsCorrectCondition(int level) const { return level % 2 == 0; }
std::string CustomLevelCondition_EvenNumber::ToString() const {
  return "CustomLevelCondition_EvenNumber";
}
