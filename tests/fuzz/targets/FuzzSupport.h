#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

// A scratch folder of this fuzzing process, emptied for each input.
inline const std::string& FuzzFolder() {
  static const std::string dir = [] {
    // A memory file system when there is one: every input is written and synced.
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
    std::string d = (base / ("twinfall-fuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(d);
    engine::Log::SetEnabled(false);
    return d;
  }();
  return dir;
}

// Removed when the fuzzing process ends.
struct FuzzFolderCleanup {
  ~FuzzFolderCleanup() {
    std::error_code ec;
    std::filesystem::remove_all("/dev/shm/twinfall-fuzz-" + std::to_string(getpid()), ec);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("twinfall-fuzz-" + std::to_string(getpid())), ec);
  }
};
inline FuzzFolderCleanup fuzzFolderCleanup;

inline void ClearFuzzFolder() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(FuzzFolder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

inline std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  ClearFuzzFolder();
  std::string path = FuzzFolder() + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}
