#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Metrics of one glyph per unit of font size (multiply by the size in UI units).
// They are the font's own outline metrics, unhinted, so a text measures the same at
// every screen resolution.
struct GlyphMetrics {
  float advance = 0;
  float bearingX = 0;  // left edge from the pen
  float bearingY = 0;  // top edge above the baseline
  float width = 0;
  float height = 0;
  bool found = false;  // the font has a glyph for the character
};

// A glyph drawn at one pixel size, in one of the font's atlas textures.
struct AtlasGlyph {
  std::shared_ptr<const Texture> texture;  // null for glyphs without pixels (spaces)
  Rect uv;                                 // in the atlas, 0..1, origin top-left
  float left = 0;                          // bitmap offset from the pen, pixels
  float top = 0;                           // bitmap top above the baseline, pixels
  float width = 0, height = 0;
};

// A TrueType font loaded with FreeType, with an atlas of rasterised glyphs (one-channel
// coverage textures) that grows as texts need them. The game's font is WenQuanYi
// Micro Hei, which has both the Latin and the Chinese glyphs of its texts; it is found
// at run time in the usual font folders.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null (and an error logged) when the file cannot be opened as a font.
  static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
  // The game's font, loaded once; null when it is not installed.
  static std::shared_ptr<Font> Default();
  // Path of the game's font file: the Debian locations, then a search of the
  // fontconfig font folders; empty when not found.
  static std::string FindDefaultFontFile();
  static const char* const DEFAULT_FONT_FILE;

  const std::string& familyName() const { return family_; }
  const std::string& path() const { return path_; }
  // Per unit of font size.
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative: below the baseline
  float lineHeight() const { return lineHeight_; }

  const GlyphMetrics& Metrics(char32_t c);
  bool HasGlyph(char32_t c) { return Metrics(c).found; }
  // Extra advance between two characters, per unit of size.
  float Kerning(char32_t left, char32_t right);

  // The glyph at `pixelSize` pixels per em, rasterised into the atlas on first use.
  AtlasGlyph Rasterize(char32_t c, int pixelSize);
  int atlasPageCount() const;

 private:
  struct Impl;
  Font();
  std::unique_ptr<Impl> impl_;
  std::string family_, path_;
  float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
};

}  // namespace engine
