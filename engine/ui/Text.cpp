/*
 * Turns a string and its style into a cached layout and draws that layout as glyph runs and inline
 * images. Measuring, character queries and drawing all go through LayoutFor, which compares a key
 * of the current settings with the one it last used and lays out again when they differ. The
 * default sprite asset is shared by all texts and guarded by a mutex.
 */
#include "engine/ui/Text.h"

#include "engine/render/Draw2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextSpriteAsset.h"

#include <cmath>
#include <mutex>

namespace engine {
namespace {

std::mutex defaultAssetMutex;
std::shared_ptr<const TextSpriteAsset> defaultAsset;

}  // namespace

// The layout cache is not copied, so the copy lays itself out on first use.
Text::Text(const Text& o)
    : Cloneable<Text, Graphic>(o),
      text(o.text),
      font(o.font),
      fontSize(o.fontSize),
      alignment(o.alignment),
      richText(o.richText),
      lineSpacing(o.lineSpacing),
      horizontalOverflow(o.horizontalOverflow),
      verticalOverflow(o.verticalOverflow),
      spriteAsset(o.spriteAsset) {}

void Text::SetDefaultSpriteAsset(std::shared_ptr<const TextSpriteAsset> asset) {
  std::lock_guard lock(defaultAssetMutex);
  defaultAsset = std::move(asset);
}

std::shared_ptr<const TextSpriteAsset> Text::DefaultSpriteAsset() {
  std::lock_guard lock(defaultAssetMutex);
  return defaultAsset;
}

Font* Text::ResolvedFont() const { return font ? font.get() : Font::Default().get(); }

// The raw pointer owns nothing: the text's own `spriteAsset` or the shared default keeps the asset
// alive, so use it before either is replaced.
const TextSpriteAsset* Text::ResolvedSprites() const {
  if (spriteAsset) return spriteAsset.get();
  if (auto asset = DefaultSpriteAsset()) return asset.get();
  SpriteLibrary::Default();  // installs the game's inline sprites
  return DefaultSpriteAsset().get();
}

// Holds what the layout depends on. A new setting that affects the layout must be added here and
// to Key, or changing it would leave the old layout on show. Colour is absent because Emit applies
// it at draw time.
Text::Key Text::CurrentKey() const {
  Key k;
  k.text = text;
  k.font = ResolvedFont();
  k.sprites = ResolvedSprites();
  k.fontSize = fontSize;
  k.lineSpacing = lineSpacing;
  k.rect = LocalRect();
  k.alignment = alignment;
  k.richText = richText;
  k.h = horizontalOverflow;
  k.v = verticalOverflow;
  return k;
}

// The returned reference points at the one cached layout, so a later call with another key
// overwrites what it shows.
const TextLayoutResult& Text::LayoutFor(const Key& key) const {
  if (valid_ && key == key_) return layout_;
  key_ = key;
  // Marked valid before the font check, so a missing font caches an empty layout until the key
  // changes.
  valid_ = true;
  layout_ = {};
  Font* f = const_cast<Font*>(key.font);
  if (!f) return layout_;
  auto items = RichText::Parse(key.text, key.richText, key.fontSize, key.sprites);
  TextLayoutSettings s;
  s.rect = key.rect;
  s.alignment = key.alignment;
  s.horizontalOverflow = key.h;
  s.verticalOverflow = key.v;
  s.lineSpacing = key.lineSpacing;
  layout_ = TextLayout::Layout(items, *f, s);
  return layout_;
}

const TextLayoutResult& Text::layout() { return LayoutFor(CurrentKey()); }

float Text::preferredWidth() {
  // Measures with a changed copy of the key, so the element's own overflow settings stay
  // untouched.
  Key k = CurrentKey();
  k.h = HorizontalWrapMode::Overflow;
  k.v = VerticalWrapMode::Overflow;
  float w = LayoutFor(k).width;
  valid_ = false;  // the cache holds the element's own layout
  return w;
}

float Text::preferredHeight() {
  Key k = CurrentKey();
  // The horizontal mode is kept, so a wrapping text is measured with its line breaks at the
  // current width.
  k.v = VerticalWrapMode::Overflow;
  float h = LayoutFor(k).height;
  valid_ = false;
  return h;
}

int Text::characterCount() { return static_cast<int>(layout().characters.size()); }

TextCharacterInfo Text::GetCharacterInfo(int index) {
  TextCharacterInfo info;
  const auto& chars = layout().characters;
  // An index out of range gives a default info with zero code and not an error.
  if (index < 0 || index >= static_cast<int>(chars.size())) return info;
  const TextCharacter& c = chars[static_cast<size_t>(index)];
  info.isSprite = c.item.kind == RichTextItem::Kind::Sprite;
  info.code = c.item.code;
  info.localRect = c.box;
  Affine2D m = Affine2D::FromMat4(transform().localToWorldMatrix());
  Vec2 bl = m.Apply({c.box.x, c.box.y}), tr = m.Apply({c.box.xMax(), c.box.yMax()});
  info.bottomLeft = {bl.x, bl.y, 0};
  info.topRight = {tr.x, tr.y, 0};
  return info;
}

void Text::Emit(Draw2D& draw, const UiDrawState& state, Color tint) const {
  const TextLayoutResult& lay = LayoutFor(CurrentKey());
  Font* f = ResolvedFont();
  if (!f) return;
  const Affine2D& m = state.toScreen;
  // Length of the transformed x unit, so rotation doesn't change it: a = 0, b = 2 gives 2, and a
  // 40 unit glyph is rasterized at 80 pixels.
  float scale = std::sqrt(m.a * m.a + m.b * m.b);
  // Glyphs go out in runs that share an atlas page, in reading order.
  std::vector<GlyphQuad> run;
  std::shared_ptr<const Texture> runAtlas;
  auto flush = [&] {
    if (!run.empty()) draw.DrawGlyphs(runAtlas, run);
    run.clear();
  };
  for (const TextCharacter& ch : lay.characters) {
    if (!ch.visible) continue;
    const RichTextItem& it = ch.item;
    Color c = tint;
    // Markup colour replaces the tint but keeps its alpha, so fades still work. In a shadow pass
    // the tint is used alone, which keeps the shadow in one colour.
    if (it.hasColor && !state.shadowPass)
      c = {it.color.r, it.color.g, it.color.b, it.color.a * tint.a};
    if (it.kind == RichTextItem::Kind::Sprite) {
      if (!state.shadowPass && !it.tintSprite) c = {1, 1, 1, tint.a};
      auto tex = it.sprite->texture();
      if (!tex) continue;
      // Pending glyphs go out before the picture, or they would be drawn over it out of reading
      // order.
      flush();
      ImageStyle style;
      style.uv = it.sprite->uv();
      style.tint = c;
      draw.DrawImage(ScreenRect(m, ch.box), tex, style);
      continue;
    }
    int px = static_cast<int>(std::lround(it.size * scale));
    if (px < 1) continue;
    AtlasGlyph g = f->Rasterize(it.code, px);
    if (!g.texture) continue;
    if (g.texture != runAtlas) {
      flush();
      runAtlas = g.texture;
    }
    // The bitmap's own pixels at a whole-pixel pen position keep small text crisp.
    Vec2 pen = m.Apply(ch.pen);
    float x = std::round(pen.x) + g.left, top = std::round(pen.y) + g.top;
    run.push_back({{x, top - g.height, g.width, g.height}, g.uv, c});
  }
  // The last run has no page change or picture after it to send it out.
  flush();
}

}  // namespace engine
