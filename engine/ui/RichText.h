#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextSpriteAsset;

// One element of a text after its markup is read.
struct RichTextItem {
  enum class Kind { Char, Sprite, LineBreak };
  Kind kind = Kind::Char;
  char32_t code = 0;
  SpritePtr sprite;
  float size = 0;         // font size in UI units
  bool hasColor = false;  // a <color> tag overrides the text's colour
  Color color;
  bool tintSprite = false;  // sprites keep their own colours unless tint=1
};

// The text markup of the game's labels:
//   <color=#RRGGBB> or <color=#RRGGBBAA> or <color=red> ... </color>
//   <size=48> or <size=150%> ... </size>
//   <sprite name=coin>, <sprite name="coin">, <sprite index=0>, <sprite=0>,
//     optionally with tint=1 to draw the sprite in the text colour
//   <br> and "\n" break the line; <b>, <i> and their ends are accepted and ignored.
// Anything else in angle brackets, and any tag that does not read (a sprite that
// does not exist, a bad colour), is shown as written.
class RichText {
 public:
  static std::vector<RichTextItem> Parse(std::string_view text, bool richText, float fontSize,
                                         const TextSpriteAsset* sprites);
  // Unicode code points of UTF-8 text; invalid bytes read as U+FFFD.
  static std::u32string DecodeUtf8(std::string_view text);
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
