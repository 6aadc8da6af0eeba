// The keyed save container loading a group file of any bytes (and its backup).
#include "data/ISaveData.h"
#include "data/SaveGameManager.h"
#include "engine/storage/DataFolder.h"
#include "tests/fuzz/targets/FuzzSupport.h"

namespace {

class Record : public ISaveData {
 public:
  std::string GetData() const override { return text; }
  void SetData(const std::string& data) override { text = data; }
  void RegisterSaveData() override {}
  bool DataChanged() const override { return changed; }
  void SetDataChanged(bool c) override { changed = c; }
  std::string text;
  bool changed = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string key = "fuzz-installation";
  std::string plain(reinterpret_cast<const char*>(data), size);
  // The main file scrambled as the container writes it, so the loader sees the input
  // as text; the backup as raw bytes, which unscramble to noise.
  std::string scrambled = plain;
  SaveGameManager::SimpleObfuscate(scrambled, key);
  WriteFuzzFile(SaveGameManager::MANDATORY_SAVE_NAME, reinterpret_cast<const uint8_t*>(scrambled.data()),
                scrambled.size());
  std::ofstream(FuzzFolder() + "/" + SaveGameManager::BACKUP_PREFIX + SaveGameManager::OPTIONAL_SAVE_NAME,
                std::ios::binary)
      << plain;
  engine::DataFolder folder(FuzzFolder());
  SaveGameManager container(&folder);
  container.OverrideDeviceKey(key);
  Record ads, other;
  container.RegisterMandatoryData("ads", &ads);
  container.RegisterOptionalData("other", &other);
  container.Load(true, true);
  container.Save(true, true, true);
  return 0;
}
