#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

class Font;
class TextSpriteAsset;

// Where a laid-out character is, for effects that aim at it (a star flying to the
// first character of a counter).
struct TextCharacterInfo {
  bool isSprite = false;
  char32_t code = 0;
  Rect localRect;   // element space
  Vec3 bottomLeft;  // UI world space
  Vec3 topRight;
};

// A label. `text` is UTF-8 and, with `richText`, may carry the markup of RichText
// (colours, sizes, inline sprites). The text is laid out in the element's rectangle
// (wrapping by default) and re-laid out whenever the text, the style or the
// rectangle changes; sizes are in UI units and measure the same on every screen.
class Text : public Cloneable<Text, Graphic> {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // null: the game's font
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  std::shared_ptr<const TextSpriteAsset> spriteAsset;  // null: the default asset

  Text() { raycastTarget = false; }
  Text(const Text& other);

  // The laid-out text (empty when no font is available).
  const TextLayoutResult& layout();
  // Width of the text on one line (no wrapping) and height at the current width.
  float preferredWidth();
  float preferredHeight();
  int characterCount();
  TextCharacterInfo GetCharacterInfo(int index);
  // The font actually used.
  Font* ResolvedFont() const;

  // Inline sprites of texts that name no asset of their own.
  static void SetDefaultSpriteAsset(std::shared_ptr<const TextSpriteAsset> asset);
  static std::shared_ptr<const TextSpriteAsset> DefaultSpriteAsset();

 protected:
  void Emit(Draw2D& draw, const UiDrawState& state, Color tint) const override;

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    const TextSpriteAsset* sprites = nullptr;
    float fontSize = 0, lineSpacing = 0;
    Rect rect;
    TextAnchor alignment{};
    bool richText = false;
    HorizontalWrapMode h{};
    VerticalWrapMode v{};
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey() const;
  const TextLayoutResult& LayoutFor(const Key& key) const;
  const TextSpriteAsset* ResolvedSprites() const;

  mutable Key key_;
  mutable bool valid_ = false;
  mutable TextLayoutResult layout_;
};

}  // namespace engine
