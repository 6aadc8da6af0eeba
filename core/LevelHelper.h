#pragma once

#include <array>

class CustomLevel;

// Difficulty class of a level: shared by the level parameters and the analytics.
enum class LevelDifficulty { Easy = 0, Medium = 1, Hard = 2 };

// Pair count, clock time and bonus time of a level. Levels are 0-based indices
// (index 0 is the tutorial, which uses none of this); the custom level rules are
// asked with the level number (index + 1) and win over the built-in tables and
// formulas when they give a positive value. In the debug cheat layout
// (`isCheating`, switched by the debug tools) a level has 120 pairs and a day on the clock.
class LevelHelper {
 public:
  // The debug cheat layout; the in-game screen reads it as StateGame::isCheating.
  static inline bool isCheating = false;
  // Per-level time variation of each difficulty class, walked level by level.
  static constexpr std::array<float, 20> RANDOM_ARRAY_LEVEL_EASY = {
      0.72f, 0.85f, 0.94f, 0.22f, 1.0f,  0.72f, 0.88f, 0.82f, 0.86f, 0.14f,
      0.52f, 0.51f, 0.1f,  0.06f, 0.59f, 0.91f, 0.72f, 0.11f, 0.28f, 0.5f};
  static constexpr std::array<float, 20> RANDOM_ARRAY_LEVEL_MEDIUM = {
      0.61f, 0.71f, 0.52f, 0.36f, 0.82f, 0.59f, 0.42f, 0.95f, 0.11f, 0.84f,
      0.11f, 0.43f, 0.59f, 0.56f, 0.21f, 0.84f, 0.4f,  0.92f, 0.03f, 0.48f};
  static constexpr std::array<float, 20> RANDOM_ARRAY_LEVEL_HARD = {
      0.82f, 0.91f, 0.98f, 0.65f, 0.51f, 0.59f, 0.63f, 0.55f, 0.9f,  0.76f,
      0.7f,  0.58f, 0.8f,  0.94f, 0.52f, 0.99f, 0.52f, 0.82f, 0.57f, 0.59f};

  // The longest clock a level starts with, before the bonus: what the clock shows
  // (99:59). A remote rule or factor asking for more gets this.
  static constexpr float MAX_LEVEL_SECONDS = 5999;
  // The largest failure bonus.
  static constexpr int MAX_BONUS_SECONDS = 3600;

  // Hard when the level number is a multiple of 10, else Easy on even indices and
  // Medium on odd ones.
  static LevelDifficulty GetLevelDifficulty(int level);

  static int GetObjectCountByLevel(int level);
  static int GetDefaultObjectCountByLevel(int level);
  // Seconds on the clock before the bonus.
  static float GetTimeByLevel(int level);
  // The built-in time, before the remote factor.
  static float GetDefaultTimeByLevel(int level);
  // Bonus seconds for the current streak of failures of the same level.
  static int GetBonusTime();

  // The same answers with the custom rule node that gave them (null: built-in).
  struct ObjectCountChoice {
    int pairs;
    const CustomLevel* rule;
  };
  struct TimeChoice {
    float seconds;
    const CustomLevel* rule;
  };
  static ObjectCountChoice ChooseObjectCount(int level);
  static TimeChoice ChooseTime(int level);
};
