/*
 * Maps a rule's key text to a condition object by trying the forms in a fixed order: exact words,
 * a plain number, keys containing a percent sign, "from" or "to", and last the root key. A form
 * whose number does not parse falls through to the later tests. A key that fits none gets the base
 * condition, so CreateFrom never returns null.
 */
#include "core/CustomLevelCondition_Creator.h"

#include "core/CustomLevel.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cstdint>

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool ContainsAny(const std::string& key, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (key.find(w) != std::string::npos) return true;
  return false;
}

void DebugLine(const std::string& text) {
  if (CustomLevel::DebugLog) engine::Log::Info(text);
}

}  // namespace

bool CustomLevelCondition_Creator::TryParseInt(std::string_view text, int* out) {
  size_t b = 0, e = text.size();
  while (b < e && IsWhite(text[b])) ++b;
  while (e > b && IsWhite(text[e - 1])) --e;
  // from_chars rejects a plus sign, so it is skipped here. The inner test refuses "+-5", which
  // would otherwise parse as -5.
  if (b < e && text[b] == '+') {
    ++b;
    if (b < e && (text[b] == '-' || text[b] == '+')) return false;
  }
  if (b == e) return false;
  int value = 0;
  auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, value);
  // Trailing characters and values outside int fail, and out is then left untouched.
  if (ec != std::errc() || p != text.data() + e) return false;
  *out = value;
  return true;
}

std::unique_ptr<CustomLevelCondition> CustomLevelCondition_Creator::CreateFrom(
    const std::string& key) {
  DebugLine("CustomLevelCondition_Creator key: " + key);
  if (key == "odd") return std::make_unique<CustomLevelCondition_OddNumber>();
  if (key == "even") return std::make_unique<CustomLevelCondition_EvenNumber>();
  if (key == "hard") return std::make_unique<CustomLevelCondition_Divisible>(10);
  int n = 0;
  if (TryParseInt(key, &n)) return std::make_unique<CustomLevelCondition_Level>(n);
  if (key.find('%') != std::string::npos) {
    std::string rest = key.substr(1);
    DebugLine("CustomLevelCondition_Divisible key: " + key + ", key2 : " + rest);
    if (TryParseInt(rest, &n)) return std::make_unique<CustomLevelCondition_Divisible>(n);
  }
  if (ContainsAny(key, {"from", "From", "FROM"})) {
    // The match guarantees at least four characters, so substr cannot throw. The number has to
    // start right after them: "from20" leaves "20", while "xfrom5" leaves "m5" and falls through.
    std::string rest = key.substr(4);
    DebugLine("CustomLevelCondition_Creator key: " + key + " - > " + rest);
    if (TryParseInt(rest, &n)) return std::make_unique<CustomLevelCondition_From>(n);
  }
  if (ContainsAny(key, {"to", "To", "TO"})) {
    if (TryParseInt(key.substr(2), &n)) return std::make_unique<CustomLevelCondition_To>(n);
  }
  if (key == CustomLevel::RootCustomLevelKey) return std::make_unique<CustomLevelCondition_True>();
  return std::make_unique<CustomLevelCondition>();
}
