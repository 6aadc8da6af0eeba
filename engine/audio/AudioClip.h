#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved 16-bit PCM samples, mono or stereo. Clips are loaded once
// into the audio engine's table and shared (read-only) by every voice that plays them.
struct AudioClip {
  std::string name;
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved, frames() * channels values

  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  // Length in seconds at pitch 1.
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace engine
