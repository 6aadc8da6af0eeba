// The preference store opening a file of any bytes: the check at open, the move
// aside of a damaged file, the row decoder, then reads and writes on what is left.
#include "engine/storage/PrefStore.h"
#include "tests/fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = WriteFuzzFile("prefs.db", data, size);
  {
    auto tool = engine::PrefStore::OpenReadOnly(path);
    if (tool) tool->All();
  }
  engine::PrefStore::Options options;
  options.busyTimeoutMs = 0;
  options.keepLastGoodCopy = false;
  auto store = engine::PrefStore::Open(path, options);
  if (!store) return 0;
  for (const auto& e : store->All()) {
    store->GetInt(e.key, 1);
    store->GetFloat(e.key, 1);
    store->GetString(e.key, "x");
  }
  store->SetInt("level", 3);
  store->DeleteKey("gameData");
  store->Save();
  return 0;
}
