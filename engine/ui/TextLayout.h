#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  Rect rect;  // where the text goes, element space
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1;
};

// One placed character (a glyph or an inline sprite), element space.
struct TextCharacter {
  RichTextItem item;
  Vec2 pen;  // baseline origin
  Rect box;  // the glyph's or sprite's rectangle (empty width for a space)
  float advance = 0;
  int line = 0;
  bool visible = true;  // false for spaces and characters cut by truncation
};

struct TextLine {
  int first = 0, count = 0;  // range of characters
  float width = 0;           // without trailing spaces
  float ascent = 0, descent = 0, height = 0;
  float baseline = 0;  // element-space y
};

struct TextLayoutResult {
  std::vector<TextCharacter> characters;
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

// Breaks a text into lines and places its characters. Lines break at explicit
// breaks, and when wrapping, before a word that does not fit: words end at spaces,
// and every Chinese or Japanese character (and inline sprite) is a word of its own,
// except that closing punctuation stays with the character before it. A word longer
// than the width is cut where it overflows.
class TextLayout {
 public:
  static TextLayoutResult Layout(const std::vector<RichTextItem>& items, Font& font,
                                 const TextLayoutSettings& settings);
  // True for characters that may start or end a line on their own (CJK ideographs,
  // kana, full-width forms).
  static bool IsCjk(char32_t c);
  static bool IsClosingPunctuation(char32_t c);
};

}  // namespace engine
