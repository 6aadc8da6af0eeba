/*
 * Fills numbered placeholders in a caption with formatted arguments. FormatList scans the string
 * once, copies literal text through, and passes each valid placeholder's argument and pattern to
 * Render, which turns them into text with snprintf.
 */
#include "engine/ui/TextFormat.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

std::string Render(const TextFormat::Arg& arg, std::string_view pattern) {
  // Strings ignore the pattern.
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  bool isInt = std::holds_alternative<long long>(arg);
  double value = isInt ? static_cast<double>(std::get<long long>(arg)) : std::get<double>(arg);
  size_t dot = pattern.find('.');
  std::string_view whole = pattern.substr(0, dot);
  int width = static_cast<int>(whole.size());
  // The pattern "00" gives width 2 and no fixed decimals (-1); "0.00" gives width 1 and 2
  // decimals.
  int decimals = dot == std::string_view::npos ? -1 : static_cast<int>(pattern.size() - dot - 1);
  for (char c : pattern)
    if (c != '0' && c != '.' && c != '#') width = 0, decimals = -1;  // unknown patterns: plain
  char buf[64];
  if (decimals < 0 && isInt) {
    long long v = std::get<long long>(arg);
    // The sign takes a place of its own, so with "00" both 7 and -7 keep two digits: 07 and -07.
    std::snprintf(buf, sizeof buf, "%0*lld", v < 0 ? width + 1 : width, v);
  } else if (decimals < 0) {
    // Like C#'s default: integral values without decimals, others up to 7 digits.
    if (width > 0)
      std::snprintf(buf, sizeof buf, "%0*.0f", width, value);
    else
      std::snprintf(buf, sizeof buf, "%.7g", value);
  } else {
    // The printf width covers the whole number, so the point and decimals are added: "00.0" asks
    // for 2 + 1 + 1 = 4 places and 5 becomes 05.0.
    std::snprintf(buf, sizeof buf, "%0*.*f", width > 0 ? width + decimals + 1 : 0, decimals, value);
  }
  return buf;
}

}  // namespace

std::string TextFormat::FormatList(std::string_view f, const std::vector<Arg>& args) {
  std::string out;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    // Doubled braces are tested before placeholders, or "{{" would open one.
    if ((c == '{' || c == '}') && i + 1 < f.size() && f[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = f.find('}', i + 1);
    // An opening brace that is never closed ends the scan, with the rest copied as written.
    if (close == std::string_view::npos) {
      out += f.substr(i);
      break;
    }
    std::string_view inner = f.substr(i + 1, close - i - 1);
    size_t colon = inner.find(':');
    std::string_view indexText = inner.substr(0, colon);
    std::string_view pattern =
        colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
    size_t index = 0;
    bool ok = !indexText.empty();
    for (char d : indexText) {
      if (d < '0' || d > '9') ok = false;
      index = index * 10 + static_cast<size_t>(d - '0');
    }
    if (!ok || index >= args.size()) {
      out += f.substr(i, close - i + 1);
    } else {
      out += Render(args[index], pattern);
    }
    // Leaves `i` on the closing brace; the loop's increment steps past it.
    i = close;
  }
  return out;
}

}  // namespace engine
