/*
 * Holds small independent helpers for letters, colours, URL text, matrices and tweens. The state
 * they touch here is tempColor, which the grey conversion overwrites, and the tweens that the play
 * and stop calls restart or pause.
 */
#include "foundation/Utilities.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenManager.h"

namespace ZembraLibs {

std::string Utilities::IntToLetters(int value) {
  std::string out;
  while (value > 0) {
    // The decrement shifts 1..26 to 0..25, as there is no zero letter. 28 becomes 27, giving 'B'
    // (27 % 26 = 1); 27 / 26 = 1 becomes 0, giving 'A' in front: "AB".
    --value;
    out.insert(out.begin(), static_cast<char>('A' + value % 26));
    value /= 26;
  }
  return out;
}

engine::Color Utilities::CreateRandomColor() {
  return {engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
          engine::Random::Range(0.0f, 1.0f), 1};
}

engine::Color Utilities::ConvertToGrayScale(engine::Color c) {
  float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  tempColor = {g, g, g, c.a};
  return tempColor;
}

std::string Utilities::MyEscapeURL(std::string_view url) {
  std::string out;
  // Unsigned, so that byte 0xC3 prints as "%C3"; a negative char would widen to eight hex digits
  // and be cut off by the buffer.
  for (unsigned char ch : url) {
    bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                 ch == '-' || ch == '_' || ch == '.' || ch == '~';
    if (plain) {
      out += static_cast<char>(ch);
    } else if (ch == ' ') {
      out += "%20";  // a space is "%20", never "+", which some servers keep as a plus
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", ch);
      out += buf;
    }
  }
  return out;
}

Utilities::IntMatrix Utilities::GetRotatedMatrix(int rotate, const IntMatrix& matrix) {
  IntMatrix out = matrix;
  if (rotate == 1) out = RotateMatrixClockwise(RotateMatrixClockwise(matrix));
  else if (rotate == 2) out = RotateMatrixCounterClockwise(matrix);
  else if (rotate == 3) out = RotateMatrixClockwise(matrix);
  // In the log a 1 shows as 1 and any other value as 0; the returned matrix keeps its values.
  for (auto& row : out) {
    std::string line;
    for (int v : row) line += v == 1 ? '1' : '0';
    engine::Log::Info(line);
  }
  return out;
}

void Utilities::PlayAnimation(const void* target) { engine::DOTween::Restart(target); }
void Utilities::PlayAnimationById(std::string_view id) { engine::DOTween::RestartById(id); }
void Utilities::StopAnimation(const void* target) { engine::DOTween::Pause(target); }
void Utilities::StopAnimationById(std::string_view id) { engine::DOTween::PauseById(id); }

}  // namespace ZembraLibs
