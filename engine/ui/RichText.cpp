/*
 * Turns label text into a flat list of characters, sprites and line breaks, each carrying the size
 * and colour in force where it stands. The text is decoded to code points first, then read from
 * left to right. Opening tags for size and colour push onto stacks and closing tags pop them, so
 * nested tags return to the outer value. A tag that cannot be read changes nothing and its
 * characters come out as ordinary text.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/TextSpriteAsset.h"

#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

// Other characters become '?', so a tag containing them cannot match a plain keyword by accident.
std::string Lower(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) out += c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
  return out;
}

std::string Ascii(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

std::string Unquote(std::string v) {
  // The length check keeps a lone quote mark from counting as both the opening and the closing
  // one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool ParseFloat(const std::string& s, float& out) {
  // Without this check an empty string would pass, as strtof stops at the start, which is also the
  // end.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The whole string must be used up, so "12px" is refused.
  return end == s.c_str() + s.size();
}

bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits `a=1 b="x y"` into pairs; the first key may be the tag name itself.
std::vector<std::pair<std::string, std::string>> Attributes(const std::string& body) {
  // The body sprite name="big coin" tint=1 gives (sprite, empty), (name, big coin) and (tint, 1),
  // while sprite=0 gives (sprite, 0).
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && body[i] == ' ') ++i;
    size_t k = i;
    while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
    std::string key = body.substr(k, i - k);
    std::string value;
    if (i < body.size() && body[i] == '=') {
      ++i;
      size_t v = i;
      // Spaces inside quotes belong to the value. An unclosed quote runs to the end of the body
      // and keeps its opening mark.
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        char q = body[i++];
        while (i < body.size() && body[i] != q) ++i;
        if (i < body.size()) ++i;
      } else {
        while (i < body.size() && body[i] != ' ') ++i;
      }
      value = Unquote(body.substr(v, i - v));
    }
    // Only keys are lowered; values keep their case for the sprite lookup.
    for (auto& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (!key.empty()) out.emplace_back(key, value);
  }
  return out;
}

RichTextItem Item(RichTextItem::Kind kind) {
  RichTextItem item;
  item.kind = kind;
  return item;
}

// The last entry of each stack is in force; an empty stack means the label's own size or colour.
struct State {
  std::vector<float> sizes;
  std::vector<Color> colors;
};

}  // namespace

// The lead byte tells how many continuation bytes follow, and each adds six bits. The bytes C3 A9
// give (0x03 << 6) | 0x29 = U+00E9.
std::u32string RichText::DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text is invalid and must not be read past it.
    bool ok = i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (!ok) {
      out += U'\uFFFD';
      // Skips just one byte, so a valid character right after a broken lead byte is still decoded.
      ++i;
      continue;
    }
    out += cp;
    i += extra + 1;
  }
  return out;
}

// Names and their case must match exactly; Parse lowers the value beforehand. On failure the
// output colour is left alone.
bool RichText::ParseColor(std::string_view v, Color& out) {
  static const std::pair<const char*, uint32_t> names[] = {
      {"white", 0xffffff}, {"black", 0x000000},  {"red", 0xff0000},    {"green", 0x00ff00},
      {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"orange", 0xffa500}, {"purple", 0xa020f0}};
  for (auto& [name, rgb] : names)
    if (v == name) {
      out = Color::Hex(rgb);
      return true;
    }
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9 && v.size() != 4)) return false;
  uint32_t value = 0;
  auto r = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  if (v.size() == 4) {  // #rgb
    uint32_t rr = (value >> 8) & 0xf, gg = (value >> 4) & 0xf, bb = value & 0xf;
    // Multiplying by 17 doubles a hex digit: 8 becomes 136, which is 0x88, and f becomes 255.
    out = Color::Hex((rr * 17) << 16 | (gg * 17) << 8 | (bb * 17));
  } else if (v.size() == 7) {
    out = Color::Hex(value);
  } else {
    // The last two digits are the alpha: #ff000080 is red at 128 / 255, about half.
    out = Color::Hex(value >> 8, (value & 0xff) / 255.0f);
  }
  return true;
}

std::vector<RichTextItem> RichText::Parse(std::string_view utf8, bool rich, float fontSize,
                                          const TextSpriteAsset* sprites) {
  std::u32string text = DecodeUtf8(utf8);
  std::vector<RichTextItem> out;
  State st;
  auto push = [&](RichTextItem item) {
    item.size = st.sizes.empty() ? fontSize : st.sizes.back();
    if (!st.colors.empty()) {
      item.hasColor = true;
      item.color = st.colors.back();
    }
    out.push_back(std::move(item));
  };
  // Returns true when the tag is consumed. Each false return comes before any push, so a refused
  // tag leaves no trace in the stacks or the output.
  auto tryTag = [&](std::u32string_view inner) -> bool {
    std::string lower = Lower(inner);
    if (lower == "b" || lower == "/b" || lower == "i" || lower == "/i") return true;
    if (lower == "br") {
      push(Item(RichTextItem::Kind::LineBreak));
      return true;
    }
    if (lower == "/color") {
      // A closing tag with nothing open is still swallowed.
      if (!st.colors.empty()) st.colors.pop_back();
      return true;
    }
    if (lower == "/size") {
      if (!st.sizes.empty()) st.sizes.pop_back();
      return true;
    }
    auto attrs = Attributes(Ascii(inner));
    if (attrs.empty()) return false;
    const std::string& tag = attrs[0].first;
    if (tag == "color") {
      Color c;
      std::string v = attrs[0].second;
      for (auto& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (!ParseColor(v, c)) return false;
      st.colors.push_back(c);
      return true;
    }
    if (tag == "size") {
      std::string v = attrs[0].second;
      float f = 0;
      // Percentages build on the size in force: in a size 40 label, 150% gives 60, and 50% inside
      // that gives 30.
      float base = st.sizes.empty() ? fontSize : st.sizes.back();
      if (!v.empty() && v.back() == '%') {
        if (!ParseFloat(v.substr(0, v.size() - 1), f)) return false;
        f = base * f / 100;
      } else if (!ParseFloat(v, f)) {
        return false;
      }
      if (f <= 0) return false;
      st.sizes.push_back(f);
      return true;
    }
    if (tag == "sprite") {
      if (!sprites) return false;
      SpritePtr s;
      bool tint = false;
      int index = 0;
      if (!attrs[0].second.empty()) {
        if (!ParseInt(attrs[0].second, index)) return false;
        s = sprites->At(index);
      }
      // Later attributes override earlier ones, including the number in sprite=0. An index that
      // does not parse leaves the sprite as it was.
      for (size_t k = 1; k < attrs.size(); ++k) {
        if (attrs[k].first == "name") s = sprites->Find(attrs[k].second);
        if (attrs[k].first == "index" && ParseInt(attrs[k].second, index)) s = sprites->At(index);
        if (attrs[k].first == "tint") tint = attrs[k].second == "1";
      }
      if (!s) return false;
      RichTextItem item = Item(RichTextItem::Kind::Sprite);
      item.sprite = s;
      item.tintSprite = tint;
      push(item);
      return true;
    }
    return false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\n') {
      push(Item(RichTextItem::Kind::LineBreak));
      continue;
    }
    // Dropping the carriage return makes a CR LF pair a single break.
    if (c == U'\r') continue;
    if (rich && c == U'<') {
      // When the tag is refused, only this '<' is emitted and reading goes on with the next
      // character, so a real tag further along still gets its turn.
      size_t close = text.find(U'>', i + 1);
      if (close != std::u32string::npos &&
          tryTag(std::u32string_view(text).substr(i + 1, close - i - 1))) {
        // The loop's own increment then steps past the '>'.
        i = close;
        continue;
      }
    }
    RichTextItem item = Item(RichTextItem::Kind::Char);
    item.code = c;
    push(item);
  }
  return out;
}

}  // namespace engine
