/*
 * Builds a complete WAV image in memory, a 44-byte header and then the samples, and writes it in
 * one call. The Put helpers emit the low byte first whatever the host's byte order, as the format
 * requires.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace soundgen {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

bool WavWriter::Write(const std::filesystem::path& path, const Signal& signal, std::string& error) {
  const uint32_t channels = 1, bits = 16;
  const uint32_t rate = static_cast<uint32_t>(signal.sampleRate());
  const uint32_t dataBytes = static_cast<uint32_t>(signal.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // This size counts everything after itself: 100 samples make 200 data bytes, 236 here and a
  // 244-byte file.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, channels);
  Put32(bytes, rate);
  Put32(bytes, rate * channels * bits / 8);
  Put16(bytes, channels * bits / 8);
  Put16(bytes, bits);
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  for (float s : signal.samples()) {
    // Clamping comes first so that loud samples flatten instead of wrapping round to the opposite
    // sign. The range is symmetric, -32767 to 32767, and 0.5 becomes 16384.
    const long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(bytes, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open " + path.string();
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace soundgen
