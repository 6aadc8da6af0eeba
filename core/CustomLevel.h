#pragma once

#include "core/CustomLevelCondition.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One node of the remotely configured custom level rules. The tree comes from the
// JSON text of the remote parameter "CustomLevel": the member "level" is the root;
// in a node, "count" and "time" list pair counts and clock seconds (a number, an
// array, or a string of numbers with separators), every other member is a child
// node keyed by its condition ("from20", "hard", "%5", "odd", "12", ...). Children
// are kept in the order of the text. The level parameters ask the root for the
// deepest node that applies to a level and read its count and time.
//
// Owned by FirebaseRemoteConfigMgr (CustomLevelData), built once per process.
class CustomLevel {
 public:
  std::vector<std::unique_ptr<CustomLevel>> subCustomLevels;
  std::unique_ptr<CustomLevelCondition> condition;
  std::vector<int> ObjectCounts;
  std::vector<int> ArrayTimes;
  // The member name the node was built from, for tools that show which rule decided.
  std::string dataKey;

  static inline const std::string RootCustomLevelKey = "level";
  // Building the tree logs every step.
  static inline bool DebugLog = false;
  static inline const std::string _timeKey = "time";
  static inline const std::string _objectKey = "count";
  static constexpr std::array<char, 22> _separators = {',', '/', '?', ';', ':', '"', '!', '@',
                                                       '#', '$', '%', '^', '&', '*', '(', ')',
                                                       '{', '}', '[', ']', '|', '\\'};
  // Rule nodes nested deeper than this are dropped: the tree is walked recursively
  // and its text comes from outside.
  static constexpr int MAX_DEPTH = 32;

  // The node for `dataKey` and its subtree; null for a node other than the root
  // without counts or without times. `problems`, when given, collects one line per
  // dropped piece or rejected node (the same lines are logged).
  static std::unique_ptr<CustomLevel> CreateCustomLevelFromJson(
      const std::string& dataKey, const nlohmann::ordered_json& data,
      std::vector<std::string>* problems = nullptr);

  // The deepest node that applies to level number `level`; this node when no child does.
  const CustomLevel& GetCustomLevel(int level) const;
  // Keys from this node down to GetCustomLevel(level), joined by '/': "level/from20/hard".
  std::string GetCustomLevelPath(int level) const;
  // -1 when the node has no entry.
  int GetObjectCountByLevel(int level) const;
  int GetTimeByLevel(int level) const;
  bool IsCorrectCondition(int level) const;
  std::string ToString() const;

 private:
  static std::unique_ptr<CustomLevel> Build(const std::string& dataKey,
                                            const nlohmann::ordered_json& data, int depth,
                                            std::vector<std::string>* problems);
  int ValueAt(const std::vector<int>& values, int level) const;
};
