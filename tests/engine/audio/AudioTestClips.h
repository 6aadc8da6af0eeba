/*
 * Makes audio test data in memory: a sine clip as ready samples, and the bytes of a WAV file for
 * the decoder. The byte builder starts from fields that describe a valid file; a test changes some
 * of them and then calls Build, which writes the chunks from the fields as they stand and wraps
 * them in a RIFF header. The fields are not checked against each other, so a contradictory header
 * comes out exactly as asked.
 */
#pragma once

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

// A sine clip at 0.5 of full scale: `seconds` long, `hz` pitch.
inline engine::AudioClip SineClip(double seconds, double hz = 441.0, int rate = 44100, int channels = 1) {
  engine::AudioClip clip;
  clip.sampleRate = rate;
  clip.channels = channels;
  const size_t frames = static_cast<size_t>(std::lround(seconds * rate));
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(16384 * std::sin(2 * M_PI * hz * i / rate)));
    // Channels are interleaved and carry the same value, so samples.size() is frames * channels.
    for (int c = 0; c < channels; ++c) clip.samples.push_back(v);
  }
  return clip;
}

// Hand-built RIFF/WAVE bytes, so tests can break any field on purpose.
struct WavBytes {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t sampleRate = 44100;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: channels * bits / 8
  std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
  bool fmtFirst = true;
  bool withData = true;
  std::vector<uint8_t> extraChunkBeforeData;  // payload of a "LIST" chunk, if not empty

  static void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  // The low half goes first, which together with Put16 gives little-endian order.
  static void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
  }
  static void Tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
  }

  std::vector<uint8_t> FmtChunk() const {
    std::vector<uint8_t> c;
    Tag(c, "fmt ");
    Put32(c, 16);
    Put16(c, formatTag);
    Put16(c, channels);
    Put32(c, sampleRate);
    // Only a negative blockAlign picks the derived value (1 * 16 / 8 = 2), so 0 can be written
    // too. The byte rate below follows the same number and changes with it.
    const uint32_t align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    Put32(c, sampleRate * align);
    Put16(c, align);
    Put16(c, bits);
    return c;
  }
  std::vector<uint8_t> DataChunk() const {
    std::vector<uint8_t> c;
    Tag(c, "data");
    // Two bytes for each sample whatever `bits` says: changing `bits` alters the fmt chunk only.
    Put32(c, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) Put16(c, static_cast<uint16_t>(s));
    return c;
  }
  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> body;
    Tag(body, "WAVE");
    auto append = [&body](const std::vector<uint8_t>& c) {
      for (uint8_t b : c) body.push_back(b);
    };
    if (fmtFirst) append(FmtChunk());
    if (!extraChunkBeforeData.empty()) {
      std::vector<uint8_t> c;
      Tag(c, "LIST");
      Put32(c, static_cast<uint32_t>(extraChunkBeforeData.size()));
      c.insert(c.end(), extraChunkBeforeData.begin(), extraChunkBeforeData.end());
      // The pad byte is not counted in the size above: 5 payload bytes make a 13-byte chunk,
      // padded to 14.
      if (c.size() % 2) c.push_back(0);
      append(c);
    }
    if (withData) append(DataChunk());
    if (!fmtFirst) append(FmtChunk());
    std::vector<uint8_t> out;
    Tag(out, "RIFF");
    // The size leaves out the RIFF tag and itself. With the defaults it is 4 + 24 + 20 = 48, in a
    // file of 56 bytes.
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
};

}  // namespace audio_test
