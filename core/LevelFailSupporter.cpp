/*
 * Parses the remote text into rows, sorts them from the largest threshold down and answers lookups
 * with the first row that fits. The table is static, so Init has to run before a lookup; with an
 * empty table the answer is 0.
 */
#include "core/LevelFailSupporter.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The loop runs one step past the end to add the last part, so an empty text gives one empty
  // part. The parts are views and must not outlive the text.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool ParseInt(std::string_view text, int* out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  // Requiring the end of the text rejects "20x"; the error code rejects overflow.
  return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

std::string SupportLevelFailData::ToString() const {
  return "[" + std::to_string(ObjectRemain) + "," + std::to_string(ObjectToSubtract) + "]";
}

void LevelFailSupporter::Init(const std::string& configData) {
  SupportLevelFailDatas.clear();
  for (std::string_view row : Split(configData, '|')) {
    auto parts = Split(row, ',');
    SupportLevelFailData data;
    // Further fields are ignored: "20,4,9" reads as 20 and 4.
    if (parts.size() < 2 || !ParseInt(parts[0], &data.ObjectRemain) ||
        !ParseInt(parts[1], &data.ObjectToSubtract)) {
      engine::Log::Error("SupportRestartTimeUp: row '" + std::string(row) +
                         "' is incorrect format");
      continue;
    }
    SupportLevelFailDatas.push_back(data);
  }
  PrintData();
  // Among equal thresholds the row listed first wins, because the sort is stable.
  std::stable_sort(SupportLevelFailDatas.begin(), SupportLevelFailDatas.end(),
                   [](const auto& a, const auto& b) { return a.ObjectRemain > b.ObjectRemain; });
  PrintData();
}

int LevelFailSupporter::GetObjectWillSubtract(int objectRemaining) {
  // With "20,4|15,2|10,1" and 35 objects left, 40 < 35 fails and 30 < 35 holds, giving 2. Exactly
  // 20 objects give 0.
  for (const auto& row : SupportLevelFailDatas) {
    // Thresholds are in pairs, the argument in objects; 64 bits so no threshold overflows.
    if (2 * int64_t{row.ObjectRemain} < objectRemaining) return row.ObjectToSubtract;
  }
  return 0;
}

void LevelFailSupporter::PrintData() {
  if (!engine::Log::Enabled()) return;
  std::string line;
  for (const auto& row : SupportLevelFailDatas) line += row.ToString() + ",";
  engine::Log::Info(line);
}
