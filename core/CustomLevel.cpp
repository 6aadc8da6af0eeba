/*
 * Builds a tree of level rules from JSON and answers which rule, pair count and time a level gets.
 * Build recurses over a node's members, gathers its two lists as text and has ParseNumbers turn
 * them into ints; a node other than the root that lacks either list is discarded with its whole
 * subtree. Lookups walk down the tree, at each step taking the first child whose condition holds,
 * and ValueAt then picks a list entry through the condition's index.
 */
#include "core/CustomLevel.h"

#include "core/CustomLevelCondition_Creator.h"
#include "engine/core/Log.h"
#include "foundation/JsonDepth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

void DebugLine(const std::string& text) {
  if (CustomLevel::DebugLog) engine::Log::Info(text);
}

void Problem(std::vector<std::string>* problems, const std::string& text) {
  engine::Log::Warning(text);
  if (problems) problems->push_back(text);
}

// The replace handler substitutes invalid UTF-8, where the default one would make dump throw.
std::string Text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsSeparator(char c) {
  const auto& s = CustomLevel::_separators;
  return std::find(s.begin(), s.end(), c) != s.end();
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A piece of a count or time list as the nearest int (halves to the even neighbour).
bool PieceToInt(std::string_view piece, int* out) {
  while (!piece.empty() && IsWhite(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsWhite(piece.back())) piece.remove_suffix(1);
  // from_chars takes no leading plus sign, so one is stripped first.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty() || piece.front() == '+') return false;
  double d = 0;
  auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), d);
  // The whole piece has to be consumed, so "30s" is refused. inf and nan do parse, hence the
  // separate finite test.
  if (ec != std::errc() || p != piece.data() + piece.size() || !std::isfinite(d)) return false;
  // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range test has to precede
  // the cast, which is undefined for values outside int.
  double r = std::nearbyint(d);
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return false;
  *out = static_cast<int>(r);
  return true;
}

// "[30,40]", "\"30;40\"" and "30" all become their numbers; pieces that are not
// numbers are dropped (and reported): the rest of the list still applies.
std::vector<int> ParseNumbers(const std::string& key, const char* what, const std::string& text,
                              std::vector<std::string>* problems) {
  // Dropping the brackets flattens nested arrays: [[1,2],[3]] becomes 1,2,3.
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text)
    if (c != '[' && c != ']') cleaned += c;
  std::vector<int> out;
  size_t start = 0;
  // Runs one position past the end so that the last piece, which no separator closes, is handled
  // too. A quoted "30;40" splits into an empty piece, 30, 40 and another empty piece; the empty
  // ones are skipped without a report.
  for (size_t i = 0; i <= cleaned.size(); ++i) {
    if (i < cleaned.size() && !IsSeparator(cleaned[i])) continue;
    std::string_view piece(cleaned.data() + start, i - start);
    start = i + 1;
    if (piece.empty()) continue;
    int v = 0;
    if (PieceToInt(piece, &v)) {
      out.push_back(v);
    } else {
      Problem(problems, "CustomLevel " + key + " : " + what + " piece '" + std::string(piece) +
                            "' is not a number, dropped");
    }
  }
  DebugLine("CustomLevel " + cleaned + " -> " + std::to_string(out.size()));
  return out;
}

}  // namespace

std::unique_ptr<CustomLevel> CustomLevel::CreateCustomLevelFromJson(
    const std::string& dataKey, const Json& data, std::vector<std::string>* problems) {
  return Build(dataKey, data, 1, problems);
}

std::unique_ptr<CustomLevel> CustomLevel::Build(const std::string& key, const Json& data, int depth,
                                                std::vector<std::string>* problems) {
  auto node = std::make_unique<CustomLevel>();
  node->dataKey = key;
  node->condition = CustomLevelCondition_Creator::CreateFrom(key);
  if (key != _objectKey && key != _timeKey) {
    DebugLine("CustomLevel Create " + key + ", " + node->condition->ToString() + " ");
    DebugLine("CustomLevel SubCustomClass:");
  }
  std::string countText, timeText;
  if (data.is_object()) {
    for (const auto& [name, value] : data.items()) {
      bool isList = name == _objectKey || name == _timeKey;
      // Checked before Text is called, because dump itself recurses into nested values.
      if (isList && JsonDepth(value) > MAX_DEPTH) {
        Problem(problems, "CustomLevel " + key + " : " + name + " is nested too deeply, ignored");
        continue;
      }
      if (CustomLevel::DebugLog)
        DebugLine("CustomLevel " + key + " : " + name + "-" +
                  (JsonDepth(value) <= MAX_DEPTH ? Text(value) : std::string("(nested too deeply)")));
      if (name == _objectKey) {
        countText = Text(value);
        DebugLine("CustomLevel " + key + " : objectCounts = " + countText);
      } else if (name == _timeKey) {
        timeText = Text(value);
        DebugLine("CustomLevel " + key + " : arrayTimes = " + timeText);
      } else if (depth >= MAX_DEPTH) {
        // The root is built at depth 1, so nodes exist down to depth 32 and only their children
        // are dropped.
        Problem(problems, "CustomLevel " + name + " rejected because it is nested too deeply");
      } else if (auto child = Build(name, value, depth + 1, problems)) {
        // A rejected child comes back null and is left out, while its siblings still apply.
        node->subCustomLevels.push_back(std::move(child));
      }
    }
  }
  DebugLine("CustomLevel input " + countText + " " + timeText);
  // A missing member, or data that is not an object, leaves the text empty and so gives an empty
  // list.
  node->ObjectCounts = ParseNumbers(key, "count", countText, problems);
  node->ArrayTimes = ParseNumbers(key, "time", timeText, problems);
  // The root is kept even without lists, since its children may still apply; its own lookups then
  // return -1.
  if (key != RootCustomLevelKey) {
    if (node->ObjectCounts.empty()) {
      Problem(problems, "CustomLevel " + key + " rejected because ObjectCount is empty");
      return nullptr;
    }
    if (node->ArrayTimes.empty()) {
      Problem(problems, "CustomLevel " + key + " rejected because ArrayTimes is empty");
      return nullptr;
    }
  }
  DebugLine("CustomLevel " + key + " isAvailable");
  return node;
}

const CustomLevel& CustomLevel::GetCustomLevel(int level) const {
  const CustomLevel* node = this;
  for (;;) {
    const CustomLevel* next = nullptr;
    // Text order decides and there is no backtracking: if "from20" stands before "hard", level 30
    // goes into "from20" and the sibling "hard" is not tried.
    for (const auto& child : node->subCustomLevels) {
      if (child->IsCorrectCondition(level)) {
        next = child.get();
        break;
      }
    }
    if (!next) return *node;
    node = next;
  }
}

// Repeats the walk of GetCustomLevel, so a change to how children are chosen must be made in both
// or the path names the wrong node.
std::string CustomLevel::GetCustomLevelPath(int level) const {
  std::string path = dataKey;
  const CustomLevel* node = this;
  for (;;) {
    const CustomLevel* next = nullptr;
    for (const auto& child : node->subCustomLevels) {
      if (child->IsCorrectCondition(level)) {
        next = child.get();
        break;
      }
    }
    if (!next) return path;
    path += "/" + next->dataKey;
    node = next;
  }
}

int CustomLevel::ValueAt(const std::vector<int>& values, int level) const {
  if (values.empty()) return -1;
  // A single entry serves every level, whatever the condition's index.
  if (values.size() == 1) return values[0];
  // The root's index is the level itself; a level below 0 must still pick an entry.
  long long n = static_cast<long long>(values.size());
  long long i = condition ? condition->GetIndexByLevel(level) : 0;
  // Lists repeat when levels outrun them: with three entries, "from20" at level 24 has index 4 and
  // takes entry 1. Adding n before the second modulo handles negative indexes: -1 gives -1, then
  // 2, the last entry.
  return values[static_cast<size_t>(((i % n) + n) % n)];
}

int CustomLevel::GetObjectCountByLevel(int level) const { return ValueAt(ObjectCounts, level); }
int CustomLevel::GetTimeByLevel(int level) const { return ValueAt(ArrayTimes, level); }
bool CustomLevel::IsCorrectCondition(int level) const {
  return condition && condition->IsCorrectCondition(level);
}

std::string CustomLevel::ToString() const {
  std::string s = (condition ? condition->ToString() : std::string("none")) +
                  ", ObjectCount: " + std::to_string(ObjectCounts.size()) +
                  ", Time: " + std::to_string(ArrayTimes.size()) +
                  ", subCustomLevels: " + std::to_string(subCustomLevels.size());
  if (!subCustomLevels.empty()) {
    s += "\nsubLevel: (\n";
    for (const auto& child : subCustomLevels) s += child->ToString() + "\n";
    s += "\nendSubLevel)\n";
  }
  return s;
}
