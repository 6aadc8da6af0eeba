/*
 * Builds one HTML report as a string, with inline SVG charts and tables, and can save it to disk.
 * Page fetches the rows, and Arrange groups them into one ChartData per configuration plus a
 * single Frame with the levels, skill series and axis maxima found across all of them. The chart
 * functions take both, so side-by-side charts agree in level position, skill colour and scale. The
 * helpers return markup fragments that are simply concatenated in drawing order, later shapes
 * covering earlier ones.
 */
#include "app/BalanceHtmlWriter.h"

#include "app/BalanceCollector.h"
#include "app/BalanceUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace {

// Every chart is drawn in this frame and scaled by the page.
constexpr double kWidth = 1000;
constexpr double kHeight = 340;
// The margins leave room for the tick labels at the sides, the legend or axis titles above and the
// level axis below. They give a plot area of 1000 - 64 - 64 = 872 by 340 - 34 - 44 = 262 units.
constexpr double kLeft = 64, kRight = 64, kTop = 34, kBottom = 44;
constexpr double kPlotW = kWidth - kLeft - kRight;
constexpr double kPlotH = kHeight - kTop - kBottom;
// Rows of the largest-change table.
constexpr size_t kMaxChanges = 20;

const char* const kPalette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
const char* kTimeColour = "#9ab8d8";
const char* kPairsColour = "#d9480f";

// The class names here are a contract with the markup below: "text" is set by Cell, "up" and
// "down" by ChangeTable, "note" and "meta" by Page and Summary, "charts" by ChartSection. Rename
// them in both places.
const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;max-width:1400px}"
    "h1{font-size:26px;margin:0 0 8px}h2{font-size:19px;margin:28px 0 6px}"
    "p.meta{margin:2px 0;color:#444}p.note{margin:6px 0;padding:6px 10px;background:#fff3cd}"
    ".charts{display:flex;gap:16px}figure{flex:1;margin:0;min-width:0}"
    "figcaption{font-weight:bold;margin:4px 0}svg{width:100%;height:auto;display:block;"
    "border:1px solid #ddd;background:#fff}"
    "table{border-collapse:collapse;font-size:13px;margin:6px 0}"
    "th,td{border:1px solid #ccc;padding:3px 7px;text-align:right}th{background:#f2f2f2}"
    "td.text{text-align:left}.up{color:#2b8a3e}.down{color:#c92a2a}";

using Series = std::pair<double, double>;  // skill, error rate

// Formats with a fixed number of decimals. snprintf bounds the write, so a number longer than 47
// characters is cut off instead of overrunning the buffer.
std::string Num(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Takes a share, not a percentage: 0.456 becomes "46%". An absent value becomes "-", which keeps
// "no data" distinct from "0%".
std::string Percent(const std::optional<double>& v) { return v ? Num(*v * 100, 0) + "%" : "-"; }

// The miss rate is stored as a share and shown times 100. It is left out when it is 0, so a sweep
// without misses gets shorter legends.
std::string SeriesName(const Series& s) {
  std::string name = BalanceUnit::NumberText(s.first) + " taps/s";
  if (s.second > 0) name += ", " + BalanceUnit::NumberText(s.second * 100) + "% misses";
  return name;
}

// The smallest of 1, 2, 5 times a power of ten at or above `v`.
double NiceCeiling(double v) {
  // The negated test also catches NaN, for which log10 would give nothing usable; zero and
  // negative values end here too.
  if (!(v > 0)) return 1;
  // For v = 32.5 the power p is 10, and the loop tries 10, 20 and 50 and returns 50. The factor
  // 0.999999 lets a value that rounding pushed just above a step stay on that step.
  double p = std::pow(10, std::floor(std::log10(v)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= v * 0.999999) return m * p;
  return 10 * p;
}

// The rows of one configuration and what the charts share: levels and skill series.
struct ChartData {
  std::string config;
  std::vector<int> levels;
  std::vector<Series> series;
  // Points into the row vector given to Arrange, so that vector must outlive this object and must
  // not be resized. The key compares doubles exactly, which works because the series looked up are
  // copies of the values in the same rows.
  std::map<std::pair<int, Series>, const BalanceRow*> rows;
  std::map<int, const BalanceRow*> levelRow;  // pairs and time of a level (any skill)
  // Returns null when this configuration has no row for the pair. That is normal, since the Frame
  // lists levels and skills from all configurations; callers have to test for it.
  const BalanceRow* Find(int level, const Series& s) const {
    auto it = rows.find({level, s});
    return it == rows.end() ? nullptr : it->second;
  }
};

struct Frame {
  std::vector<int> levels;
  std::vector<Series> series;
  // Starting at 1 keeps the divisions by the maxima valid even when no row has a finished run.
  double maxTime = 1;
  double maxPairs = 1;
  // The width given to one level. The floor of 1 avoids a division by zero when there are no
  // levels.
  double Band() const { return kPlotW / std::max<size_t>(1, levels.size()); }
  // The centre of a level's band, by index in `levels` and not by level number. With ten levels
  // the band is 87.2 wide, so index 0 lies at 64 + 43.6 = 107.6.
  double X(size_t i) const { return kLeft + Band() * (static_cast<double>(i) + 0.5); }
  // SVG y grows downwards, so the share is inverted: 1 maps to 34, 0.5 to 165 and 0 to 296.
  // Clamping keeps shares outside 0..1 within the plot.
  static double Y(double share) { return kTop + kPlotH * (1 - std::clamp(share, 0.0, 1.0)); }
  // Gives series.size() for a series that is not in the list, so the result is an index only for
  // series taken from this Frame.
  size_t SeriesIndex(const Series& s) const {
    return static_cast<size_t>(std::find(series.begin(), series.end(), s) - series.begin());
  }
};

// The colour follows the position in the sorted series list, and the modulo starts the palette
// again after its ten entries: the eleventh series looks like the first.
const char* ColourOf(const Frame& f, const Series& s) {
  return kPalette[f.SeriesIndex(s) % (sizeof kPalette / sizeof kPalette[0])];
}

// Only `text` is escaped. `anchor` and `extra` go into the tag as they are, so pass literals;
// `extra` must start with a space to stay apart from the attribute before it.
std::string Text(double x, double y, const std::string& text, const char* anchor = "middle",
                 const char* extra = "") {
  return "<text x=\"" + Num(x, 1) + "\" y=\"" + Num(y, 1) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"13\"" + extra + ">" + BalanceHtmlWriter::Escape(text) + "</text>";
}

std::string Line(double x1, double y1, double x2, double y2, const char* colour, double width = 1) {
  return "<line x1=\"" + Num(x1, 1) + "\" y1=\"" + Num(y1, 1) + "\" x2=\"" + Num(x2, 1) + "\" y2=\"" +
         Num(y2, 1) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(width, 1) + "\"/>";
}

// The title becomes the browser's hover text. Width is held at 0.5 or more so that bars stay
// visible when many levels share the plot, and height at 0 or more because SVG does not accept
// negative sizes. `colour` and `extra` are written unescaped.
std::string Rect(double x, double y, double w, double h, const char* colour, const std::string& title,
                 const char* extra = "") {
  return "<rect x=\"" + Num(x, 1) + "\" y=\"" + Num(y, 1) + "\" width=\"" + Num(std::max(w, 0.5), 1) +
         "\" height=\"" + Num(std::max(h, 0.0), 1) + "\" fill=\"" + colour + "\"" + extra + "><title>" +
         BalanceHtmlWriter::Escape(title) + "</title></rect>";
}

// The level axis at the bottom, with as many labels as fit.
std::string LevelAxis(const Frame& f) {
  std::string svg = Line(kLeft, kTop + kPlotH, kLeft + kPlotW, kTop + kPlotH, "#444");
  // A label gets at least 34 units. With 100 levels the band is 8.72, 34 / 8.72 rounds up to 4,
  // and every fourth level is labelled; with wide bands the step stays 1.
  size_t step = std::max<size_t>(1, static_cast<size_t>(std::ceil(34.0 / f.Band())));
  for (size_t i = 0; i < f.levels.size(); i += step)
    svg += Text(f.X(i), kTop + kPlotH + 17, std::to_string(f.levels[i]));
  svg += Text(kLeft + kPlotW / 2, kHeight - 6, "level");
  return svg;
}

// Grid lines and labels of a 0..100% axis at the left.
std::string ShareAxis(const std::string& label) {
  std::string svg;
  for (int p = 0; p <= 100; p += 25) {
    double y = Frame::Y(p / 100.0);
    svg += Line(kLeft, y, kLeft + kPlotW, y, p == 0 ? "#444" : "#e3e3e3");
    // Text is placed by its baseline, so 4 units down brings the label level with its grid line.
    svg += Text(kLeft - 6, y + 4, std::to_string(p) + "%", "end");
  }
  svg += Text(kLeft, kTop - 12, label, "start");
  return svg;
}

std::string Legend(const Frame& f) {
  std::string svg;
  double x = kLeft + kPlotW;
  // Works from the last series to the first, moving x left from the right edge, so the entries end
  // flush right and still read in series order. The unsigned index is tested before it is
  // decremented, which makes the loop stop after 0 without wrapping.
  for (size_t i = f.series.size(); i-- > 0;) {
    std::string name = SeriesName(f.series[i]);
    // The width is estimated, as the text cannot be measured here: 26 units for the swatch and
    // gaps plus 7.5 per character, so an eight-character name takes 86.
    x -= 26 + 7.5 * static_cast<double>(name.size());
    svg += Rect(x, kTop - 24, 14, 14, ColourOf(f, f.series[i]), name);
    svg += Text(x + 18, kTop - 12, name, "start");
  }
  return svg;
}

std::string SvgOpen(const std::string& label) {
  return "<svg viewBox=\"0 0 " + Num(kWidth, 0) + " " + Num(kHeight, 0) + "\" role=\"img\" aria-label=\"" +
         BalanceHtmlWriter::Escape(label) + "\">";
}

// Draws a group of bars per level, one for each series. A series without a row or without a clear
// rate leaves its slot empty, so the other bars keep their places.
std::string ClearRateChart(const ChartData& d, const Frame& f) {
  std::string svg = SvgOpen("clear rate per level, " + d.config) + ShareAxis("levels cleared") + Legend(f);
  // The bars of a level fill 80% of its band, leaving 10% free on each side. Ten levels and two
  // skills give a band of 87.2 and bars of 34.88.
  double band = f.Band(), barW = band * 0.8 / static_cast<double>(std::max<size_t>(1, f.series.size()));
  for (size_t i = 0; i < f.levels.size(); ++i) {
    bool stuck = false;
    for (size_t s = 0; s < f.series.size(); ++s) {
      const BalanceRow* r = d.Find(f.levels[i], f.series[s]);
      if (!r) continue;
      // Must come before the clear rate test: a row can have stuck runs and no clear rate, and its
      // level still needs the mark.
      stuck = stuck || r->stuck > 0;
      if (!r->clearRate) continue;
      // Left margin, then whole bands, the 10% gap and the bars before this one. In the example of
      // ten levels and two skills, the second bar of the first level starts at 64 + 8.72 + 34.88 =
      // 107.6, the centre of the band.
      double x = kLeft + band * static_cast<double>(i) + band * 0.1 + barW * static_cast<double>(s);
      double y = Frame::Y(*r->clearRate);
      std::string title = "level " + std::to_string(r->level) + ", " + SeriesName(f.series[s]) + ": " +
                          std::to_string(r->cleared) + " of " + std::to_string(r->runs) + " cleared";
      // A level never cleared gets a red mark on the axis, so it does not read as "no data".
      if (*r->clearRate == 0)
        svg += Rect(x, kTop + kPlotH - 4, barW, 4, "#c92a2a", title);
      else
        svg += Rect(x, y, barW, kTop + kPlotH - y, ColourOf(f, f.series[s]), title);
    }
    // A level the bot could not finish within the play-time bound is marked above its bars.
    if (stuck)
      svg += "<text x=\"" + Num(f.X(i), 1) + "\" y=\"" + Num(kTop - 2, 1) +
             "\" text-anchor=\"middle\" font-size=\"14\" fill=\"#c92a2a\">&#215;<title>level " +
             std::to_string(f.levels[i]) + ": not finished within the play-time bound</title></text>";
  }
  return svg + LevelAxis(f) + "</svg>";
}

// One skill's band: from the 10th percentile to the median of the time left, per level.
std::string MarginBand(const ChartData& d, const Frame& f, const Series& s) {
  std::string svg;
  const char* colour = ColourOf(f, s);
  // Splits the levels into stretches without gaps, so that no band is drawn across a level lacking
  // a median. A gap opens a new stretch only if the current one has entries: levels 1, 2 and 4
  // with data and 3 without give {1, 2} and {4}. The last stretch may stay empty.
  std::vector<std::vector<std::pair<size_t, const BalanceRow*>>> runs(1);
  for (size_t i = 0; i < f.levels.size(); ++i) {
    const BalanceRow* r = d.Find(f.levels[i], s);
    if (r && r->timeLeftMedian)
      runs.back().emplace_back(i, r);
    else if (!runs.back().empty())
      runs.emplace_back();
  }
  for (const auto& run : runs) {
    if (run.empty()) continue;
    // A single point has no area as a polygon and no length as a polyline, so a lone level is
    // drawn as a box 60% of its band wide, with the median as its top edge.
    if (run.size() == 1) {
      auto [i, r] = run.front();
      // Only the median was tested when the stretches were built, so a row with a median must also
      // have a 10th percentile.
      double top = Frame::Y(*r->timeLeftMedian), bottom = Frame::Y(*r->timeLeftP10);
      svg += Rect(f.X(i) - f.Band() * 0.3, top, f.Band() * 0.6, bottom - top, colour, "",
                  " fill-opacity=\"0.3\"");
      svg += Line(f.X(i) - f.Band() * 0.3, top, f.X(i) + f.Band() * 0.3, top, colour, 2);
      continue;
    }
    std::string upper, lower, median;
    for (const auto& [i, r] : run) upper += Num(f.X(i), 1) + "," + Num(Frame::Y(*r->timeLeftMedian), 1) + " ";
    // Walks back from right to left, so that the median points followed by these trace the outline
    // of the band without crossing it.
    for (auto it = run.rbegin(); it != run.rend(); ++it)
      lower += Num(f.X(it->first), 1) + "," + Num(Frame::Y(*it->second->timeLeftP10), 1) + " ";
    svg += "<polygon points=\"" + upper + lower + "\" fill=\"" + colour + "\" fill-opacity=\"0.25\"/>";
    svg += "<polyline points=\"" + upper + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>";
  }
  // The dots are added after the band and line of this skill, which leaves them on top and able to
  // receive the pointer for their hover text.
  for (size_t i = 0; i < f.levels.size(); ++i)
    if (const BalanceRow* r = d.Find(f.levels[i], s); r && r->timeLeftMedian)
      svg += "<circle cx=\"" + Num(f.X(i), 1) + "\" cy=\"" + Num(Frame::Y(*r->timeLeftMedian), 1) +
             "\" r=\"3\" fill=\"" + colour + "\"><title>" +
             BalanceHtmlWriter::Escape("level " + std::to_string(r->level) + ", " + SeriesName(s) +
                                       ": median " + Percent(r->timeLeftMedian) + ", 10th percentile " +
                                       Percent(r->timeLeftP10) + " of the level time left") +
             "</title></circle>";
  return svg;
}

std::string MarginChart(const ChartData& d, const Frame& f) {
  std::string svg = SvgOpen("time left per level, " + d.config) +
                    ShareAxis("time left: median (line) down to 10th percentile") + Legend(f);
  for (const auto& s : f.series) svg += MarginBand(d, f, s);
  return svg + LevelAxis(f) + "</svg>";
}

// Two scales share one grid: seconds on the left and pairs on the right. This works because
// Arrange makes both maxima four round steps.
std::string LevelShapeChart(const ChartData& d, const Frame& f) {
  std::string svg = SvgOpen("level time and pairs per level, " + d.config);
  for (int k = 0; k <= 4; ++k) {
    double y = kTop + kPlotH * (1 - k / 4.0);
    svg += Line(kLeft, y, kLeft + kPlotW, y, k == 0 ? "#444" : "#e3e3e3");
    svg += Text(kLeft - 6, y + 4, Num(f.maxTime * k / 4, 0), "end");
    svg += Text(kLeft + kPlotW + 6, y + 4, Num(f.maxPairs * k / 4, 0), "start");
  }
  svg += Text(kLeft, kTop - 12, "level time (s, bars)", "start", " fill=\"#3b6fa0\"");
  svg += Text(kLeft + kPlotW, kTop - 12, "pairs (line)", "end", " fill=\"#d9480f\"");
  std::string points, dots;
  for (size_t i = 0; i < f.levels.size(); ++i) {
    auto it = d.levelRow.find(f.levels[i]);
    // The bar and dot are left out for a level without finished runs in this configuration, and
    // the pairs line runs straight on to the next level that has them.
    if (it == d.levelRow.end()) continue;
    const BalanceRow* r = it->second;
    // A level time of 130 s on an axis up to 200 gives 262 * 130 / 200 = 170.3 units of height.
    double h = kPlotH * r->levelTime / f.maxTime;
    svg += Rect(f.X(i) - f.Band() * 0.35, kTop + kPlotH - h, f.Band() * 0.7, h, kTimeColour,
                "level " + std::to_string(r->level) + ": " + Num(r->levelTime, 1) + " s");
    double y = kTop + kPlotH * (1 - r->pairs / f.maxPairs);
    points += Num(f.X(i), 1) + "," + Num(y, 1) + " ";
    dots += "<circle cx=\"" + Num(f.X(i), 1) + "\" cy=\"" + Num(y, 1) + "\" r=\"3\" fill=\"" + kPairsColour +
            "\"><title>level " + std::to_string(r->level) + ": " + std::to_string(r->pairs) +
            " pairs</title></circle>";
  }
  svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + kPairsColour +
         "\" stroke-width=\"2\"/>";
  // The dots are collected apart from the line and added after it, so they cover it.
  return svg + dots + LevelAxis(f) + "</svg>";
}

// A configuration that is not in the map and one with an empty file name are both titled "built-in
// values".
std::string ConfigTitle(const std::string& config, const std::map<std::string, std::string>& files) {
  auto it = files.find(config);
  std::string file = it == files.end() ? "" : it->second;
  return config + ": " + (file.empty() ? "built-in values" : file);
}

// Each chart once per configuration, side by side.
std::string ChartSection(const std::string& title, const std::vector<ChartData>& data, const Frame& f,
                         const std::map<std::string, std::string>& files,
                         std::string (*chart)(const ChartData&, const Frame&)) {
  std::string html = "<section><h2>" + BalanceHtmlWriter::Escape(title) + "</h2><div class=\"charts\">";
  for (const auto& d : data)
    html += "<figure><figcaption>" + BalanceHtmlWriter::Escape(ConfigTitle(d.config, files)) +
            "</figcaption>" + chart(d, f) + "</figure>";
  return html + "</div></section>";
}

// Escapes its text, so it cannot carry markup. ChangeTable therefore writes its coloured cell by
// hand.
std::string Cell(const std::string& text, bool isText = false) {
  return std::string(isText ? "<td class=\"text\">" : "<td>") + BalanceHtmlWriter::Escape(text) + "</td>";
}

std::string HeaderRow(const std::vector<std::string>& names) {
  std::string html = "<tr>";
  for (const auto& n : names) html += "<th>" + BalanceHtmlWriter::Escape(n) + "</th>";
  return html + "</tr>";
}

// Compares the two configurations level by level and skill by skill. A pair counts only if both
// sides have a clear rate and the rates differ; levels present on one side alone are passed over.
std::string ChangeTable(const ChartData& base, const ChartData& compare, const Frame& f) {
  struct Change {
    double delta;
    int level;
    Series series;
    const BalanceRow* a;
    const BalanceRow* b;
  };
  std::vector<Change> changes;
  for (int level : f.levels)
    for (const auto& s : f.series) {
      const BalanceRow* a = base.Find(level, s);
      const BalanceRow* b = compare.Find(level, s);
      if (a && b && a->clearRate && b->clearRate && *a->clearRate != *b->clearRate)
        changes.push_back({*b->clearRate - *a->clearRate, level, s, a, b});
    }
  // Sorts by size of change, whichever its direction. Being stable, it keeps equal changes in
  // level and then skill order, so the same results give the same table.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& x, const Change& y) { return std::fabs(x.delta) > std::fabs(y.delta); });
  std::string html = "<section><h2>Levels whose clear rate changes most</h2>";
  if (changes.empty()) return html + "<p class=\"meta\">No level changes its clear rate.</p></section>";
  html += "<table>" + HeaderRow({"level", "skill", "clear rate, base", "clear rate, compare", "change",
                                 "pairs", "level time (s)", "median time left"});
  for (size_t i = 0; i < changes.size() && i < kMaxChanges; ++i) {
    const Change& c = changes[i];
    // Only the plus needs adding, as Num writes the minus itself. From 0.4 to 0.7 reads "+30
    // points", the reverse "-30 points".
    std::string sign = c.delta > 0 ? "+" : "";
    html += "<tr>" + Cell(std::to_string(c.level)) + Cell(SeriesName(c.series), true) +
            Cell(Percent(c.a->clearRate)) + Cell(Percent(c.b->clearRate)) + "<td class=\"" +
            (c.delta > 0 ? "up" : "down") + "\">" + BalanceHtmlWriter::Escape(sign + Num(c.delta * 100, 0)) +
            " points</td>" + Cell(std::to_string(c.a->pairs) + " → " + std::to_string(c.b->pairs)) +
            Cell(Num(c.a->levelTime, 1) + " → " + Num(c.b->levelTime, 1)) +
            Cell(Percent(c.a->timeLeftMedian) + " → " + Percent(c.b->timeLeftMedian)) + "</tr>";
  }
  return html + "</table></section>";
}

// Up to three sections, each left out when it has nothing to list.
std::string StuckAndFailedTables(const std::vector<BalanceRow>& rows, const BalanceCollector& results) {
  std::string html;
  std::string stuck;
  for (const auto& r : rows)
    if (r.stuck > 0)
      stuck += "<tr>" + Cell(r.config, true) + Cell(std::to_string(r.level)) +
               Cell(SeriesName({r.skill, r.errorRate}), true) + Cell(std::to_string(r.stuck)) +
               Cell(std::to_string(r.runs)) + "</tr>";
  if (!stuck.empty())
    html += "<section><h2>Levels not finished within the play-time bound</h2><table>" +
            HeaderRow({"config", "level", "skill", "runs stuck", "runs"}) + stuck + "</table></section>";
  auto failures = results.Failures();
  if (!failures.empty()) {
    html += "<section><h2>Failed units</h2><table>" +
            HeaderRow({"config", "level", "skill", "seed", "what happened"});
    for (const auto& f : failures)
      html += "<tr>" + Cell(f.unit.config, true) + Cell(std::to_string(f.unit.level)) +
              Cell(SeriesName({f.unit.skill, f.unit.errorRate}), true) + Cell(std::to_string(f.unit.seed)) +
              Cell(f.error, true) + "</tr>";
    html += "</table></section>";
  }
  if (results.problemCount() > 0) {
    html += "<section><h2>Lines that were not results</h2><table>" + HeaderRow({"where and why"});
    for (const auto& p : results.problems()) html += "<tr>" + Cell(p, true) + "</tr>";
    // The collector can count more problems than it holds as text. With 25 counted and 20 held,
    // the last line reads "and 5 more".
    if (results.problemCount() > static_cast<int>(results.problems().size()))
      html +=
          "<tr>" +
          Cell("and " + std::to_string(results.problemCount() - results.problems().size()) + " more", true) +
          "</tr>";
    html += "</table></section>";
  }
  return html;
}

std::string AllRowsTable(const std::vector<BalanceRow>& rows) {
  std::string html =
      "<section><h2>Every row</h2><details><summary>the numbers of balance.csv</summary><table>" +
      HeaderRow({"config", "level", "skill", "runs", "cleared", "time-ups", "stuck", "failed",
                 "median time left", "10th pct time left", "stars (mean)", "pairs", "level time (s)"});
  // The cells must follow the order of the header names above, since nothing else ties them
  // together.
  for (const auto& r : rows)
    html += "<tr>" + Cell(r.config, true) + Cell(std::to_string(r.level)) +
            Cell(SeriesName({r.skill, r.errorRate}), true) + Cell(std::to_string(r.runs)) +
            Cell(std::to_string(r.cleared)) + Cell(std::to_string(r.timeUps)) +
            Cell(std::to_string(r.stuck)) + Cell(std::to_string(r.failed)) + Cell(Percent(r.timeLeftMedian)) +
            Cell(Percent(r.timeLeftP10)) + Cell(r.starsMean ? Num(*r.starsMean, 1) : "-") +
            Cell(std::to_string(r.pairs)) + Cell(Num(r.levelTime, 1)) + "</tr>";
  return html + "</table></details></section>";
}

// Fills the Frame and returns the configurations in the order of the rows. `rows` must outlive the
// result.
std::vector<ChartData> Arrange(const std::vector<BalanceRow>& rows, Frame* frame) {
  std::vector<ChartData> data;
  std::set<int> levels;
  std::set<Series> series;
  for (const auto& r : rows) {
    // Only the last group is compared, so the rows of one configuration have to be adjacent; if
    // they were interleaved, it would be split over several ChartData entries.
    if (data.empty() || data.back().config != r.config) {
      data.emplace_back();
      data.back().config = r.config;
    }
    Series s{r.skill, r.errorRate};
    data.back().rows[{r.level, s}] = &r;
    // emplace keeps the first row of a level and ignores later ones. Rows without finished runs
    // are skipped here and in the maxima, but their level and skill still get a place on the axes
    // and in the legend.
    if (r.runs > 0) data.back().levelRow.emplace(r.level, &r);
    levels.insert(r.level);
    series.insert(s);
    if (r.runs > 0) {
      frame->maxTime = std::max(frame->maxTime, r.levelTime);
      frame->maxPairs = std::max(frame->maxPairs, static_cast<double>(r.pairs));
    }
  }
  // The sets have dropped repeats and sorted the values: levels ascending, series by skill and
  // then by error rate.
  frame->levels.assign(levels.begin(), levels.end());
  frame->series.assign(series.begin(), series.end());
  // Four grid steps of a round size.
  frame->maxTime = 4 * NiceCeiling(frame->maxTime / 4);
  // A largest count of 18 pairs gives 4.5 per step, rounded up to 5, so the axis ends at 20.
  frame->maxPairs = 4 * NiceCeiling(frame->maxPairs / 4);
  return data;
}

std::string Summary(const std::vector<BalanceRow>& rows, const Frame& f, const BalanceCollector& results) {
  int runs = 0, cleared = 0, failed = 0, seeds = 0;
  for (const auto& r : rows) {
    runs += r.runs;
    cleared += r.cleared;
    failed += r.failed;
    // Finished and failed units together are the seeds tried for a row; the largest row is
    // reported, hence "up to" in the text.
    seeds = std::max(seeds, r.runs + r.failed);
  }
  std::string skills;
  for (const auto& s : f.series) skills += (skills.empty() ? "" : "; ") + SeriesName(s);
  std::string html;
  for (const auto& [config, file] : results.ConfigFiles())
    html +=
        "<p class=\"meta\">" + BalanceHtmlWriter::Escape(ConfigTitle(config, results.ConfigFiles())) + "</p>";
  std::string levels =
      f.levels.empty() ? "none" : std::to_string(f.levels.front()) + "–" + std::to_string(f.levels.back());
  html += "<p class=\"meta\">" +
          BalanceHtmlWriter::Escape("Levels " + levels + "; bot skills: " + skills + "; up to " +
                                    std::to_string(seeds) + " seeds per level and skill; " +
                                    std::to_string(runs) + " levels played, " + std::to_string(cleared) +
                                    " cleared, " + std::to_string(failed) + " units failed.") +
          "</p>";
  return html;
}

}  // namespace

// Each input character is looked at once and its replacement goes straight to the output, so the
// ampersands it adds are not escaped again. Both kinds of quote are replaced, which makes the
// result fit either style of attribute quoting.
std::string BalanceHtmlWriter::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Control characters have no place in a page (and some break it).
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
          out += "&#xFFFD;";
        else
          out += c;
    }
  }
  return out;
}

std::string BalanceHtmlWriter::Page(const BalanceCollector& results, const std::vector<std::string>& notes) {
  // Kept in a local until the page is complete, because `data` refers to its elements.
  std::vector<BalanceRow> rows = results.Rows();
  Frame frame;
  std::vector<ChartData> data = Arrange(rows, &frame);
  auto files = results.ConfigFiles();
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>"
      "<title>Twinfall balance report</title><style>" +
      std::string(kStyle) + "</style></head><body><h1>Twinfall balance report</h1>";
  for (const auto& n : notes) html += "<p class=\"note\">" + Escape(n) + "</p>";
  html += Summary(rows, frame, results);
  // Stops after the notes and summary, so an empty result still yields a complete page without
  // empty charts.
  if (rows.empty()) return html + "<p class=\"meta\">No results.</p></body></html>\n";
  html += ChartSection("Clear rate per level", data, frame, files, ClearRateChart);
  html += ChartSection("Time left at the end, as a share of the level time", data, frame, files, MarginChart);
  html += ChartSection("Level time and pairs per level", data, frame, files, LevelShapeChart);
  // The first configuration in row order is taken as the base and the second as the one compared
  // with it. With a single configuration there is no table.
  if (data.size() == 2) html += ChangeTable(data[0], data[1], frame);
  html += StuckAndFailedTables(rows, results);
  html += AllRowsTable(rows);
  return html + "</body></html>\n";
}

bool BalanceHtmlWriter::Write(const std::string& path, const BalanceCollector& results,
                              const std::vector<std::string>& notes, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << Page(results, notes);
  // Closing flushes the buffer, so the test below also sees a write that fails only then, such as
  // on a full disk. A failed open ends up there too. `error` is touched only on failure.
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
