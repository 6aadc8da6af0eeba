// The unfinished-level record ("gameData") as stored text of any bytes.
#include "core/SavedLevelRecord.h"
#include "tests/fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder();  // quiet log
  std::string text(reinterpret_cast<const char*>(data), size);
  auto json = SavedLevelRecord::ParseText(text);
  std::string why;
  auto record = SavedLevelRecord::Read(json, 60, &why);
  if (record) {
    SavedLevelRecord::IsPlayable(*record, SavedLevelRecord::Field{-5, 5, -8, 8}, &why);
    SavedLevelRecord::IsPlayable(*record, std::nullopt, &why);
  }
  return 0;
}
