#pragma once

#include <string>
#include <vector>

// One row of the failure relief table: when more than twice `ObjectRemain` objects
// were left at a time-up, a restart has `ObjectToSubtract` pairs fewer.
struct SupportLevelFailData {
  int ObjectRemain = 0;
  int ObjectToSubtract = 0;

  SupportLevelFailData() = default;
  SupportLevelFailData(int objectRemain, int objectToSubtract)
      : ObjectRemain(objectRemain), ObjectToSubtract(objectToSubtract) {}
  std::string ToString() const;
};

// Failure relief: how many pairs a restart after a time-up takes away, by how many
// objects were still on the field. The table comes from the remote parameter
// "SupportRestartTimeUp" ("20,4|15,2|10,1": threshold in pairs, reduction in pairs),
// rebuilt by GameManager at creation and by the remote configuration after each update.
class LevelFailSupporter {
 public:
  static inline bool isInitialized = false;
  // Sorted by ObjectRemain, largest first.
  static inline std::vector<SupportLevelFailData> SupportLevelFailDatas;

  // Rebuilds the table. Rows that are not two whole numbers are skipped and logged
  // (the remote configuration already refuses such texts).
  static void Init(const std::string& configData);
  // Pairs to subtract at a restart with `objectRemaining` objects left on the field.
  static int GetObjectWillSubtract(int objectRemaining);
  // With the engine's log output on: every row followed by ",", as one line.
  static void PrintData();
};
