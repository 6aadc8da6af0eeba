#pragma once

#include "tools/soundgen/Signal.h"

#include <filesystem>
#include <string>

namespace soundgen {

// Writes a Signal as a 16-bit PCM mono RIFF/WAVE file.
class WavWriter {
 public:
  // Returns false (and fills `error`) when the file cannot be written.
  static bool Write(const std::filesystem::path& path, const Signal& signal, std::string& error);
};

}  // namespace soundgen
