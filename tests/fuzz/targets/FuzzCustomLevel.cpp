// The custom level rules ("CustomLevel") of any text: the tree, then the node,
// pair count and time it gives levels across the whole int range.
#include <climits>

#include "core/CustomLevel.h"
#include "foundation/JsonDepth.h"
#include "tests/fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder();  // quiet log
  auto root = nlohmann::ordered_json::parse(reinterpret_cast<const char*>(data),
                                            reinterpret_cast<const char*>(data) + size, nullptr, false);
  if (root.is_discarded() || !root.is_object() || JsonDepth(root) > 200) return 0;
  auto it = root.find(CustomLevel::RootCustomLevelKey);
  if (it == root.end()) return 0;
  std::vector<std::string> problems;
  auto rules = CustomLevel::CreateCustomLevelFromJson(CustomLevel::RootCustomLevelKey, *it, &problems);
  if (!rules) return 0;
  for (int level : {INT_MIN, -1, 0, 1, 2, 5, 7, 10, 20, 21, 30, 42, 100, 1000000, INT_MAX - 1, INT_MAX}) {
    const CustomLevel& node = rules->GetCustomLevel(level);
    node.GetObjectCountByLevel(level);
    node.GetTimeByLevel(level);
    rules->GetCustomLevelPath(level);
  }
  rules->ToString();
  return 0;
}
