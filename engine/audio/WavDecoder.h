#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo, which is what the game ships.
// Anything else (compressed or float formats, other bit depths, more channels, broken or
// truncated chunk structure) is refused with a short reason instead of being guessed at.
class WavDecoder {
 public:
  // Larger files are refused before they are read: no clip of a casual game is near this.
  static constexpr uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

  // Decodes `bytes` into `out` (name untouched). False with `error` set on refusal.
  static bool Decode(std::span<const uint8_t> bytes, AudioClip& out, std::string& error);
  // Reads and decodes a file; the clip is named after the file name without extension.
  static bool LoadFile(const std::filesystem::path& path, AudioClip& out, std::string& error);
};

}  // namespace engine
