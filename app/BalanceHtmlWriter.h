#pragma once

#include <string>
#include <string_view>
#include <vector>

class BalanceCollector;

// `balance.html`: one self-contained page (inline style and SVG; no script, no file or
// address outside the page) with the charts a designer reads: clear rate per level and
// skill, the band of time left per level, level time and pairs per level. With results
// of a second configuration each chart shows both side by side, and a table lists the
// levels whose clear rate changes most. Every text from outside is escaped.
class BalanceHtmlWriter {
 public:
  // `notes` are shown at the top as they are (escaped): a stop, a sweep left unfinished.
  static std::string Page(const BalanceCollector& results, const std::vector<std::string>& notes);
  static bool Write(const std::string& path, const BalanceCollector& results,
                    const std::vector<std::string>& notes, std::string* error);

  // Text for HTML content and attribute values.
  static std::string Escape(std::string_view text);
};
