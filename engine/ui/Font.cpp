/*
 * Turns a font file into layout metrics and atlas pictures through FreeType. Metrics are cached
 * per character and pictures per character and pixel size, both on first request and both kept for
 * the font's lifetime, failures included. The two paths share one face, whose glyph slot is
 * overwritten by each load, so results are copied out at once and calls on one font must not
 * overlap.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

// clang-format off
#include <ft2build.h>
#include FT_FREETYPE_H
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>

namespace engine {

const char* const Font::DEFAULT_FONT_FILE = "wqy-microhei.ttc";

namespace {

constexpr int ATLAS_SIZE = 1024;
// Empty texels on each side of a glyph, so that sampling at its edge doesn't pick up a neighbour.
constexpr int GLYPH_PADDING = 1;

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  float unitsPerEm = 1;
  std::unordered_map<char32_t, GlyphMetrics> metrics;
  std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs;
  std::vector<std::shared_ptr<Texture>> pages;
  // Shelf packing in the last page.
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  // Size last set on the face. 0 means none yet and never equals a clamped size, so the first
  // rasterisation sets it.
  int currentPixelSize = 0;

  // The face goes first: closing the library also destroys its faces, which would leave this
  // pointer dangling. The null checks serve a Load that failed halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // Fills rows from left to right, each as tall as its tallest glyph. On a new page a 20 x 30
  // glyph gets x = 1, y = 1 and moves shelfX to 22; the next one starts at x = 23. Once the row is
  // full, the following row begins at shelfY = 32. False means the glyph with its padding exceeds
  // a whole page.
  bool Place(int w, int h, int& x, int& y) {
    if (w + 2 * GLYPH_PADDING > ATLAS_SIZE || h + 2 * GLYPH_PADDING > ATLAS_SIZE) return false;
    if (pages.empty()) NewPage();
    if (shelfX + w + 2 * GLYPH_PADDING > ATLAS_SIZE) {
      shelfY += shelfHeight;
      shelfX = 0;
      shelfHeight = 0;
    }
    // Must precede reading shelfX and shelfY, which a new page resets. Space left on the old page
    // is not used again.
    if (shelfY + h + 2 * GLYPH_PADDING > ATLAS_SIZE) NewPage();
    x = shelfX + GLYPH_PADDING;
    y = shelfY + GLYPH_PADDING;
    shelfX += w + 2 * GLYPH_PADDING;
    shelfHeight = std::max(shelfHeight, h + 2 * GLYPH_PADDING);
    return true;
  }

  void NewPage() {
    pages.push_back(Texture::Create(ATLAS_SIZE, ATLAS_SIZE, TextureFormat::R8));
    shelfX = shelfY = shelfHeight = 0;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
  std::shared_ptr<Font> font(new Font());
  Impl& im = *font->impl_;
  if (FT_Init_FreeType(&im.library) != 0) {
    Log::Error("FreeType could not start");
    return nullptr;
  }
  // Bitmap-only fonts are refused because the metrics need outline units. On any early return the
  // font's destructor releases what was opened.
  if (FT_New_Face(im.library, path.c_str(), faceIndex, &im.face) != 0 || !FT_IS_SCALABLE(im.face)) {
    Log::Error("Unable to load font " + path);
    return nullptr;
  }
  FT_Select_Charmap(im.face, FT_ENCODING_UNICODE);
  im.unitsPerEm = im.face->units_per_EM > 0 ? static_cast<float>(im.face->units_per_EM) : 1;
  font->path_ = path;
  font->family_ = im.face->family_name ? im.face->family_name : "";
  font->ascender_ = im.face->ascender / im.unitsPerEm;
  font->descender_ = im.face->descender / im.unitsPerEm;
  font->lineHeight_ = im.face->height / im.unitsPerEm;
  // The descender is negative, so subtracting it adds its depth: 0.8 - (-0.2) = 1.0.
  if (font->lineHeight_ <= 0) font->lineHeight_ = font->ascender_ - font->descender_;
  return font;
}

std::string Font::FindDefaultFontFile() {
  namespace fs = std::filesystem;
  // Passing an error code keeps missing or unreadable folders from throwing; the search just moves
  // on.
  std::error_code ec;
  for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                        "/usr/share/fonts/truetype/wqy-microhei/wqy-microhei.ttc",
                        "/usr/local/share/fonts/wqy-microhei.ttc"}) {
    if (fs::is_regular_file(p, ec)) return p;
  }
  // The folders fontconfig searches by default.
  std::vector<fs::path> dirs;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    dirs.push_back(fs::path(xdg) / "fonts");
  if (const char* home = std::getenv("HOME"); home && *home) {
    dirs.push_back(fs::path(home) / ".local/share/fonts");
    dirs.push_back(fs::path(home) / ".fonts");
  }
  dirs.push_back("/usr/local/share/fonts");
  dirs.push_back("/usr/share/fonts");
  for (const fs::path& dir : dirs) {
    if (!fs::is_directory(dir, ec)) continue;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
        end;
    for (; !ec && it != end; it.increment(ec))
      if (it->path().filename() == DEFAULT_FONT_FILE && it->is_regular_file(ec))
        return it->path().string();
  }
  return {};
}

std::shared_ptr<Font> Font::Default() {
  // Runs once per process, and a failure is remembered too: a font installed later is not noticed
  // until restart.
  static std::shared_ptr<Font> font = [] {
    std::string path = FindDefaultFontFile();
    if (path.empty()) {
      Log::Error(std::string("UI font not found: ") + DEFAULT_FONT_FILE +
                 " (package fonts-wqy-microhei)");
      return std::shared_ptr<Font>();
    }
    return Load(path, 0);
  }();
  return font;
}

// The returned reference stays valid as the cache grows, since unordered_map doesn't move its
// elements. A character the font lacks gets the metrics of glyph 0 with found = false.
const GlyphMetrics& Font::Metrics(char32_t c) {
  auto it = impl_->metrics.find(c);
  if (it != impl_->metrics.end()) return it->second;
  GlyphMetrics m;
  FT_Face face = impl_->face;
  FT_UInt index = FT_Get_Char_Index(face, c);
  m.found = index != 0;
  // Unscaled loading gives font units whatever pixel size Rasterize last set on the face.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
    const FT_Glyph_Metrics& gm = face->glyph->metrics;
    float u = impl_->unitsPerEm;
    m.advance = gm.horiAdvance / u;
    m.bearingX = gm.horiBearingX / u;
    m.bearingY = gm.horiBearingY / u;
    m.width = gm.width / u;
    m.height = gm.height / u;
  }
  return impl_->metrics.emplace(c, m).first->second;
}

float Font::Kerning(char32_t left, char32_t right) {
  FT_Face face = impl_->face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                     FT_KERNING_UNSCALED, &k) != 0)
    return 0;
  return k.x / impl_->unitsPerEm;
}

AtlasGlyph Font::Rasterize(char32_t c, int pixelSize) {
  // Clamped before the key is built, so requests for 600 and 512 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(c, pixelSize);
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) return it->second;
  AtlasGlyph g;
  FT_Face face = impl_->face;
  if (impl_->currentPixelSize != pixelSize) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    impl_->currentPixelSize = pixelSize;
  }
  if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    int x = 0, y = 0;
    // A space has no bitmap and takes no atlas room; it is still cached, with a null texture. A
    // positive pitch means rows run top to bottom, as the atlas coordinates do.
    if (w > 0 && h > 0 && bm.pitch > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
        impl_->Place(w, h, x, y)) {
      // Place puts the glyph in the newest page, so this must be read after it.
      const std::shared_ptr<Texture>& page = impl_->pages.back();
      page->UpdateRegion(x, y, w, h, bm.buffer, bm.pitch);
      g.texture = page;
      g.uv = {static_cast<float>(x) / ATLAS_SIZE, static_cast<float>(y) / ATLAS_SIZE,
              static_cast<float>(w) / ATLAS_SIZE, static_cast<float>(h) / ATLAS_SIZE};
    }
    g.left = static_cast<float>(face->glyph->bitmap_left);
    g.top = static_cast<float>(face->glyph->bitmap_top);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
  }
  impl_->glyphs.emplace(key, g);
  return g;
}

int Font::atlasPageCount() const { return static_cast<int>(impl_->pages.size()); }

}  // namespace engine
