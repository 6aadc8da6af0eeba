/*
 * Turns a list of characters, sprites and line breaks into placed characters and lines. Layout
 * measures each item once, splits the item indices into lines, works out each line's height and
 * width, then places the lines from the top down, with y growing upward. The `measured` array runs
 * parallel to `items`, so one index serves both. Break items end a line and yield no placed
 * character, so positions in the result can lag behind positions in the input.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {
namespace {

bool IsSpace(const RichTextItem& it) {
  return it.kind == RichTextItem::Kind::Char &&
         (it.code == U' ' || it.code == U'\t' || it.code == U'\u3000');
}

// A word may end after `a` when `b` follows.
bool BreakBetween(const RichTextItem& a, const RichTextItem& b) {
  // This test comes first because full-width marks such as U+FF0C also count as CJK below, which
  // would let them start a line.
  if (b.kind == RichTextItem::Kind::Char && TextLayout::IsClosingPunctuation(b.code)) return false;
  if (IsSpace(a)) return true;
  bool aSolo = a.kind == RichTextItem::Kind::Sprite || TextLayout::IsCjk(a.code);
  bool bSolo = b.kind == RichTextItem::Kind::Sprite ||
               (b.kind == RichTextItem::Kind::Char && TextLayout::IsCjk(b.code));
  return aSolo || bSolo;
}

struct Measured {
  float advance = 0;
  Rect box;  // relative to the pen at the baseline
};

Measured Measure(const RichTextItem& it, Font& font) {
  Measured m;
  if (it.kind == RichTextItem::Kind::Sprite) {
    // A sprite spans the font's whole ascent and descent: with ascender 0.8, descender -0.2 and
    // size 20 it is 20 high, from -4 to 16 around the baseline, and a 2:1 picture is 40 wide. A
    // picture without height becomes a square.
    float h = it.size * (font.ascender() - font.descender());
    Vec2 s = it.sprite ? it.sprite->size() : Vec2{1, 1};
    float w = s.y > 0 ? h * s.x / s.y : h;
    m.box = {0, it.size * font.descender(), w, h};
    m.advance = w + it.size * 0.05f;
    return m;
  }
  if (it.kind != RichTextItem::Kind::Char) return m;
  const GlyphMetrics& g = font.Metrics(it.code);
  m.advance = g.advance * it.size;
  m.box = {g.bearingX * it.size, (g.bearingY - g.height) * it.size, g.width * it.size,
           g.height * it.size};
  return m;
}

}  // namespace

bool TextLayout::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

bool TextLayout::IsClosingPunctuation(char32_t c) {
  switch (c) {
    case U'，':
    case U'。':
    case U'、':
    case U'！':
    case U'？':
    case U'：':
    case U'；':
    case U'）':
    case U'」':
    case U'』':
    case U'》':
    case U'〉':
    case U'】':
    case U'…':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U';':
    case U')':
      return true;
    default:
      return false;
  }
}

TextLayoutResult TextLayout::Layout(const std::vector<RichTextItem>& items, Font& font,
                                    const TextLayoutSettings& st) {
  std::vector<Measured> measured;
  measured.reserve(items.size());
  for (auto& it : items) measured.push_back(Measure(it, font));

  // 1. Lines as lists of item indices.
  const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
  // The small slack keeps rounding in the summed advances from wrapping a text that fits exactly.
  const float maxWidth = st.rect.width + 1e-3f;
  std::vector<std::vector<size_t>> lines(1);
  // Kept in step with `lines`: the text size that gives an empty line its height.
  std::vector<float> breakSize(1, items.empty() ? 0 : items.front().size);
  auto widthOf = [&](const std::vector<size_t>& line) {
    float w = 0;
    for (size_t k : line) w += measured[k].advance;
    return w;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == RichTextItem::Kind::LineBreak) {
      breakSize.back() = items[i].size;
      lines.emplace_back();
      breakSize.push_back(items[i].size);
      continue;
    }
    auto newLine = [&](std::vector<size_t> content) {
      lines.push_back(std::move(content));
      breakSize.push_back(items[i].size);
    };
    // Spaces never wrap but hang past the edge, and an empty line takes any item, so one wider
    // than the rectangle is still placed. The test repeats because a moved tail plus this item may
    // still be too wide. With advances of 10 and a width of 25, "，" after "你好" can't start a line,
    // so 好 moves down and the mark follows it.
    while (wrap && !IsSpace(items[i]) && !lines.back().empty() &&
           widthOf(lines.back()) + measured[i].advance > maxWidth) {
      std::vector<size_t>& line = lines.back();
      if (BreakBetween(items[line.back()], items[i])) {
        newLine({});
        break;
      }
      // The last place inside the line where a word ends; none: cut the word here.
      size_t cut = 0;
      for (size_t p = line.size() - 1; p > 0 && cut == 0; --p)
        if (BreakBetween(items[line[p - 1]], items[line[p]])) cut = p;
      if (cut == 0) {
        newLine({});
        break;
      }
      // The tail is copied and the line shortened before newLine, since growing `lines` may
      // reallocate it and leave `line` dangling.
      std::vector<size_t> moved(line.begin() + static_cast<long>(cut), line.end());
      line.resize(cut);
      newLine(std::move(moved));
    }
    lines.back().push_back(i);
  }

  // 2. Line metrics.
  TextLayoutResult out;
  std::vector<TextLine> metrics;
  for (size_t l = 0; l < lines.size(); ++l) {
    TextLine tl;
    float maxSize = 0;
    for (size_t k : lines[l]) maxSize = std::max(maxSize, items[k].size);
    if (lines[l].empty()) maxSize = breakSize[l];
    tl.ascent = maxSize * font.ascender();
    tl.descent = maxSize * font.descender();
    for (size_t k : lines[l]) {
      tl.ascent = std::max(tl.ascent, measured[k].box.yMax());
      tl.descent = std::min(tl.descent, measured[k].box.y);
    }
    tl.height = maxSize * font.lineHeight() * st.lineSpacing;
    float w = widthOf(lines[l]);
    for (auto it = lines[l].rbegin(); it != lines[l].rend() && IsSpace(items[*it]); ++it)
      w -= measured[*it].advance;
    tl.width = std::max(0.0f, w);
    metrics.push_back(tl);
  }
  size_t keep = lines.size();
  if (st.verticalOverflow == VerticalWrapMode::Truncate) {
    float used = 0;
    keep = 0;
    while (keep < lines.size() && used + metrics[keep].height <= st.rect.height + 1e-3f)
      used += metrics[keep++].height;
  }
  float total = 0;
  for (size_t l = 0; l < keep; ++l) total += metrics[l].height;

  // 3. Place the lines and their characters.
  int col = static_cast<int>(st.alignment) % 3, row = static_cast<int>(st.alignment) / 3;
  // Column and row come from the enum's order, so reordering TextAnchor breaks this. For a
  // rectangle from 0 to 100 and 40 of text, `top` is 100, 70 or 40.
  float top = row == 0   ? st.rect.yMax()
              : row == 1 ? st.rect.center().y + total / 2
                         : st.rect.y + total;
  // Truncated lines are walked too, so their characters appear in the result, marked invisible.
  // They get no entry in `out.lines`, so a character's `line` can lie past its end.
  for (size_t l = 0; l < lines.size(); ++l) {
    TextLine tl = metrics[l];
    tl.first = static_cast<int>(out.characters.size());
    tl.count = static_cast<int>(lines[l].size());
    float glyphs = tl.ascent - tl.descent;
    // The spare height is split evenly above and below: height 24, ascent 16 and descent -4 leave
    // 4, so the baseline is 18 below `top`.
    tl.baseline = top - (tl.height - glyphs) / 2 - tl.ascent;
    if (l < keep) top -= tl.height;
    float x = col == 0   ? st.rect.x
              : col == 1 ? st.rect.x + (st.rect.width - tl.width) / 2
                         : st.rect.xMax() - tl.width;
    const RichTextItem* prev = nullptr;
    for (size_t k : lines[l]) {
      const RichTextItem& it = items[k];
      if (prev && prev->kind == RichTextItem::Kind::Char && it.kind == RichTextItem::Kind::Char)
        x += font.Kerning(prev->code, it.code) * it.size;
      TextCharacter ch;
      ch.item = it;
      ch.pen = {x, tl.baseline};
      ch.box = {x + measured[k].box.x, tl.baseline + measured[k].box.y, measured[k].box.width,
                measured[k].box.height};
      ch.advance = measured[k].advance;
      ch.line = static_cast<int>(l);
      ch.visible =
          l < keep && !IsSpace(it) && (it.kind == RichTextItem::Kind::Sprite || ch.box.width > 0);
      out.characters.push_back(ch);
      x += measured[k].advance;
      prev = &it;
    }
    if (l < keep) {
      out.width = std::max(out.width, tl.width);
      out.lines.push_back(tl);
    }
  }
  out.height = total;
  return out;
}

}  // namespace engine
