/*
 * Reads the installation's id from the data folder, or makes and stores a new one when the file is
 * absent or fails validation.
 */
#include "engine/platform/InstallId.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

std::string InstallId::Generate() {
  static const char* kHex = "0123456789abcdef";
  std::random_device device;  // the operating system's entropy source
  std::string id;
  id.reserve(32);
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = device();
    // Digits come out lowest nibble first: 0x1234abcd gives "dcba4321". Four words of eight digits
    // make the 32 that IsValid demands.
    for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) id.push_back(kHex[bits & 0xF]);
  }
  return id;
}

bool InstallId::IsValid(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string InstallId::Get(const DataFolder& folder) {
  if (auto stored = folder.Read(FILE_NAME)) {
    // The check is exact, so even a trailing newline makes the stored id invalid and gets it
    // replaced.
    if (IsValid(*stored)) return *stored;
    Log::Warning("Install id file is damaged; making a new id");
  }
  std::string id = Generate();
  if (!folder.WriteAtomic(FILE_NAME, id))
    Log::Warning("Cannot store the install id; it lasts for this run only");
  return id;
}

}  // namespace engine
