/*
 * Checks the HTML page built from collected results. Results() makes a fixed set whose clear rates
 * are easy to work out and plants markup in each text that comes from outside: a document path, an
 * error message and an unreadable line. CheckHtml() then reads the page strictly enough that a
 * missed escape or a wrongly nested element shows up as an error, and the tests search the text
 * for charts, escaped strings and the table of changes.
 */
#include <gtest/gtest.h>

#include "app/BalanceCollector.h"
#include "app/BalanceHtmlWriter.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A small well-formedness check: every element is closed in order (void elements
// excepted), attribute values are quoted, and text holds no bare '<', '>' or '&' that
// does not start an entity. Counts the elements by name. Empty `error` when it parses.
struct HtmlCheck {
  // Counts opening tags, including void and self-closed ones; closing tags add nothing.
  std::map<std::string, int> elements;
  std::string error;
};

// `at` is the position of the '&'. The semicolon must follow within ten characters with something
// in between, so "&amp;" passes while "&;" and "a & b" do not. Names are not looked up, only their
// characters are checked.
bool IsEntity(const std::string& s, size_t at) {
  size_t end = s.find(';', at);
  if (end == std::string::npos || end - at > 10 || end == at + 1) return false;
  for (size_t i = at + 1; i < end; ++i)
    if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '#') return false;
  return true;
}

HtmlCheck CheckHtml(const std::string& html) {
  static const std::set<std::string> kVoid = {"meta", "br", "hr", "img", "input", "link"};
  HtmlCheck check;
  std::vector<std::string> open;
  const std::string doctype = "<!DOCTYPE html>";
  // Reading starts behind the doctype, since the loop would refuse its '!' as a tag without a
  // name. An HTML comment is refused for the same reason.
  size_t i = html.rfind(doctype, 0) == 0 ? doctype.size() : std::string::npos;
  if (i == std::string::npos) return {{}, "no doctype"};
  while (i < html.size()) {
    if (html[i] != '<') {
      if (html[i] == '>') return {{}, "bare > at " + std::to_string(i)};
      if (html[i] == '&' && !IsEntity(html, i)) return {{}, "bare & at " + std::to_string(i)};
      ++i;
      continue;
    }
    // A tag: find its end outside quoted attribute values.
    size_t j = i + 1;
    // Holds the quote character that is open, or 0. Only the same character closes it, so an
    // apostrophe or a '>' inside a double-quoted value does not end the value or the tag.
    char quote = 0;
    for (; j < html.size(); ++j) {
      if (quote) {
        if (html[j] == quote)
          quote = 0;
        else if (html[j] == '<')
          return {{}, "< inside an attribute at " + std::to_string(j)};
      } else if (html[j] == '"' || html[j] == '\'') {
        quote = html[j];
      } else if (html[j] == '>') {
        break;
      } else if (html[j] == '<') {
        return {{}, "< inside a tag at " + std::to_string(j)};
      }
    }
    // The scan reached the end of the page without a '>', which also happens when a quote is never
    // closed.
    if (j >= html.size()) return {{}, "unclosed tag at " + std::to_string(i)};
    std::string tag = html.substr(i + 1, j - i - 1);
    bool closing = !tag.empty() && tag[0] == '/';
    bool selfClosing = !tag.empty() && tag.back() == '/';
    size_t nameStart = closing ? 1 : 0;
    size_t nameEnd = nameStart;
    while (nameEnd < tag.size() &&
           (std::isalnum(static_cast<unsigned char>(tag[nameEnd])) || tag[nameEnd] == '-'))
      ++nameEnd;
    std::string name = tag.substr(nameStart, nameEnd - nameStart);
    if (name.empty()) return {{}, "a tag without a name at " + std::to_string(i)};
    // Attributes: name="value" pairs only.
    std::string rest = tag.substr(nameEnd, tag.size() - nameEnd - (selfClosing ? 1 : 0));
    // Each round skips a space or consumes one whole attribute. In ` class="a"` the '=' is at 6
    // and the opening quote at 7, so the search for the closing quote starts at 8, finds it at 9,
    // and k goes on at 10.
    for (size_t k = 0; k < rest.size();) {
      if (rest[k] == ' ') {
        ++k;
        continue;
      }
      size_t eq = rest.find('=', k);
      // Stricter than HTML itself: attributes without a value, values in single quotes and
      // attributes on a closing tag are all refused.
      if (closing || eq == std::string::npos || eq + 1 >= rest.size() || rest[eq + 1] != '"')
        return {{}, "unquoted attribute in <" + tag + ">"};
      size_t end = rest.find('"', eq + 2);
      if (end == std::string::npos) return {{}, "open attribute in <" + tag + ">"};
      k = end + 1;
    }
    if (closing) {
      // Only the innermost open element may be closed, so "<b><i></b>" reports that </b> closes i.
      if (open.empty() || open.back() != name)
        return {{}, "</" + name + "> closes " + (open.empty() ? "nothing" : open.back())};
      open.pop_back();
    } else {
      ++check.elements[name];
      // Void and self-closed elements get no closing tag, so putting them on the stack would make
      // the next closing tag look wrong.
      if (!selfClosing && !kVoid.count(name)) open.push_back(name);
    }
    i = j + 1;
  }
  if (!open.empty()) return {{}, "<" + open.back() + "> is never closed"};
  return check;
}

BalanceResult Played(const std::string& config, const std::string& file, int level, double skill,
                     uint64_t seed, const std::string& result, double timeLeft) {
  BalanceResult r;
  r.unit.config = config;
  r.unit.remoteConfig = file;
  r.unit.level = level;
  r.unit.skill = skill;
  r.unit.seed = seed;
  r.result = result;
  r.pairs = 30 + level;
  r.levelTime = 100 + 10 * level;
  r.timeLeft = timeLeft;
  return r;
}

// Three levels, two skills, one stuck unit and one failure with a hostile message.
BalanceCollector Results(bool withCompare) {
  BalanceCollector c;
  // Holds all five characters that need escaping in text or attributes: <, >, &, and both quotes.
  const std::string hostile = "/designs/<script>alert('x')</script> & \"more\".json";
  for (int level = 1; level <= 3; ++level)
    for (double skill : {2.0, 4.0})
      for (uint64_t seed = 1; seed <= 2; ++seed) {
        // The base clears half of level 2 and all of levels 1 and 3. The comparison clears all of
        // level 2 and none of level 3, so the rates change by +50 and -100 points, and level 1
        // stays the same.
        c.Add(Played("base", "", level, skill, seed, level == 2 && seed == 2 ? "timeup" : "cleared", 30));
        if (withCompare)
          c.Add(Played("compare", hostile, level, skill, seed, level == 3 ? "timeup" : "cleared", 10));
      }
  // Level 4 exists only in the base configuration, so it has nothing to be compared with and must
  // not appear among the changes.
  c.Add(Played("base", "", 4, 2, 1, "stuck", 0));
  BalanceUnit failed;
  failed.level = 4;
  failed.skill = 4;
  c.Add(BalanceResult::Failed(failed, "ended by signal 11: <oops> & \"gone\""));
  // A line that cannot be read becomes a problem, which the page has to list with its markup
  // escaped.
  c.AddLine("<b>not a result</b>", "r.jsonl:9");
  return c;
}

}  // namespace

TEST(BalanceReport, PageParsesWithOneSvgPerChart) {
  struct Case {
    bool compare;
    int charts;  // three charts per configuration
  };
  for (const Case& c : {Case{false, 3}, Case{true, 6}}) {
    std::string html = BalanceHtmlWriter::Page(Results(c.compare), {"Stopped early: <3> of 9"});
    HtmlCheck check = CheckHtml(html);
    ASSERT_TRUE(check.error.empty()) << check.error;
    // Looking up a name that was never counted gives 0, so a missing chart shows as a wrong
    // number.
    EXPECT_EQ(check.elements["svg"], c.charts);
    EXPECT_EQ(check.elements["figure"], c.charts);
    EXPECT_EQ(check.elements["html"], 1);
    // Nothing runs and nothing is fetched.
    for (const char* banned : {"<script", "src=", "href=", "http:", "https:", "url(", "@import"})
      EXPECT_EQ(html.find(banned), std::string::npos) << banned;
    // Every text from outside arrives escaped.
    EXPECT_NE(html.find("&lt;oops&gt; &amp; &quot;gone&quot;"), std::string::npos);
    EXPECT_NE(html.find("Stopped early: &lt;3&gt; of 9"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;not a result&lt;/b&gt;"), std::string::npos);
    if (c.compare) {
      EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp;"), std::string::npos);
    }
    EXPECT_NE(html.find("not finished within the play-time bound"), std::string::npos);
    // The table of changes must be there with a comparison and absent without one.
    EXPECT_EQ(html.find("Levels whose clear rate changes most") != std::string::npos, c.compare);
  }
}

TEST(BalanceReport, ComparisonListsTheLargestChangesFirst) {
  std::string html = BalanceHtmlWriter::Page(Results(true), {});
  size_t table = html.find("Levels whose clear rate changes most");
  ASSERT_NE(table, std::string::npos);
  // Cut down to this one table, so that the same words elsewhere on the page cannot satisfy the
  // searches below.
  std::string changes = html.substr(table, html.find("</table>", table) - table);
  // Level 3 loses every clear (-100 points) at both skills; level 2 gains 50 points.
  size_t l3 = changes.find("-100 points"), l2 = changes.find("+50 points");
  ASSERT_NE(l3, std::string::npos) << changes;
  ASSERT_NE(l2, std::string::npos) << changes;
  EXPECT_LT(l3, l2);
  // Level 1 does not change: a header and four rows (levels 2 and 3, two skills each).
  size_t rows = 0;
  // Matches only rows without attributes, so giving a row a class would change this count.
  for (size_t at = changes.find("<tr>"); at != std::string::npos; at = changes.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 5u);
  // A collector with no results must still give a complete, well-formed page.
  EXPECT_EQ(CheckHtml(BalanceHtmlWriter::Page(BalanceCollector(), {})).error, "");
}
