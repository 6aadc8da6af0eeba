#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace ZembraLibs {

// Small framework helpers.
class Utilities {
 public:
  // Spreadsheet column letters of a 1-based number: 1 -> "A", 27 -> "AA"; empty for 0 or less.
  static std::string IntToLetters(int value);
  static engine::Color InvertColor(engine::Color c) { return {1 - c.r, 1 - c.g, 1 - c.b, c.a}; }
  static engine::Color CreateRandomColor();
  // Luminance grey (0.299 r + 0.587 g + 0.114 b), alpha kept; also stored in tempColor.
  static engine::Color ConvertToGrayScale(engine::Color current);
  // URL-escaped text; a space becomes "%20" (not "+").
  static std::string MyEscapeURL(std::string_view url);

  using IntMatrix = std::vector<std::vector<int>>;
  // rotate 0: same; 1: 180 degrees; 2: 90 counter-clockwise; 3: 90 clockwise. Logs the rows.
  static IntMatrix GetRotatedMatrix(int rotate, const IntMatrix& matrix);
  template <class T>
  static std::vector<std::vector<T>> RotateMatrix(const std::vector<std::vector<T>>& m, bool clockwise) {
    return clockwise ? RotateMatrixClockwise(m) : RotateMatrixCounterClockwise(m);
  }
  template <class T>
  static std::vector<std::vector<T>> RotateMatrixClockwise(const std::vector<std::vector<T>>& old) {
    size_t rows = old.size(), cols = rows ? old[0].size() : 0;
    std::vector<std::vector<T>> out(cols, std::vector<T>(rows));
    for (size_t r = 0; r < rows; ++r)
      for (size_t c = 0; c < cols; ++c) out[c][rows - 1 - r] = old[r][c];
    return out;
  }
  template <class T>
  static std::vector<std::vector<T>> RotateMatrixCounterClockwise(const std::vector<std::vector<T>>& old) {
    size_t rows = old.size(), cols = rows ? old[0].size() : 0;
    std::vector<std::vector<T>> out(cols, std::vector<T>(rows));
    for (size_t r = 0; r < rows; ++r)
      for (size_t c = 0; c < cols; ++c) out[cols - 1 - c][r] = old[r][c];
    return out;
  }

  // Restart / pause the tweens of a target or of a tween id.
  static void PlayAnimation(const void* target);
  static void PlayAnimationById(std::string_view id);
  static void StopAnimation(const void* target);
  static void StopAnimationById(std::string_view id);

  static inline bool IsCheatingMap = false;
  static inline engine::Color tempColor = engine::Color::White();
};

// Invoke an optional action.
class ActionExtension {
 public:
  static void Execute(const std::function<void()>& action) {
    if (action) action();
  }
  template <class A>
  static void Execute(const std::function<void(A)>& action, A argument) {
    if (action) action(argument);
  }
};

// A wait of real time for routines, counted from the moment it is first awaited.
using WaitForSecondsReal = engine::WaitRealSeconds;

}  // namespace ZembraLibs
