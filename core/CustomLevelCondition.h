#pragma once

#include <string>

// When a custom level rule node applies, and which entry of its lists a level
// takes. Levels here are level numbers (index + 1). The index numbers the levels
// a condition covers, so a list of counts or times can be walked level by level:
// for "from20" level 20 takes entry 0 and level 21 entry 1.
//
// The base class is the condition of an unrecognised key: it never holds, so its
// node is built but never chosen.
class CustomLevelCondition {
 public:
  virtual ~CustomLevelCondition() = default;
  virtual int GetIndexByLevel(int level) const;
  virtual bool IsCorrectCondition(int level) const;
  virtual std::string ToString() const;
};

// The root's condition ("level"): always holds; the index is the level itself.
class CustomLevelCondition_True : public CustomLevelCondition {
 public:
  int GetIndexByLevel(int level) const override;
  bool IsCorrectCondition(int level) const override;
  std::string ToString() const override;
};

// A key that is a number: exactly that level.
class CustomLevelCondition_Level : public CustomLevelCondition {
 public:
  explicit CustomLevelCondition_Level(int level) : exactlyLevel(level) {}
  int GetIndexByLevel(int level) const override;
  bool IsCorrectCondition(int level) const override;
  std::string ToString() const override;

  int exactlyLevel;
};

// "fromN": level N and later.
class CustomLevelCondition_From : public CustomLevelCondition {
 public:
  explicit CustomLevelCondition_From(int level) : fromLevel(level) {}
  int GetIndexByLevel(int level) const override;
  bool IsCorrectCondition(int level) const override;
  std::string ToString() const override;

  int fromLevel;
};

// "toN": level N and earlier.
class CustomLevelCondition_To : public CustomLevelCondition {
 public:
  explicit CustomLevelCondition_To(int level) : toLevel(level) {}
  int GetIndexByLevel(int level) const override;
  bool IsCorrectCondition(int level) const override;
  std::string ToString() const override;

  int toLevel;
};

// "%N" (and "hard" = every tenth level): every level that N divides.
class CustomLevelCondition_Divisible : public CustomLevelCondition {
 public:
  CustomLevelCondition_Divisible() = default;
  explicit CustomLevelCondition_Divisible(int value) : divisibleValue(value) {}
  int GetIndexByLevel(int level) const override;
  bool IsCorrectCondition(int level) const override;
  std::string ToString() const override;

  int divisibleValue = 1;
};

// "odd": positive odd levels.
class CustomLevelCondition_OddNumber : public CustomLevelCondition {
 public:
  int GetIndexByLevel(int level) const override;
  bool IsCorrectCondition(int level) const override;
  std::string ToString() const override;
};

// "even": even levels.
class CustomLevelCondition_EvenNumber : public CustomLevelCondition {
 public:
  int GetIndexByLevel(int level) const override;
  bool IsCorrectCondition(int level) const override;
  std::string ToString() const override;
};
