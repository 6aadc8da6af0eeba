/*
 * Turns RIFF/WAVE bytes into interleaved 16-bit samples by walking the chunks in file order.
 * LoadFile reads a whole file into memory and passes it to Decode, which needs a fmt chunk,
 * checked by ParseFormat, ahead of the data chunk and returns as soon as the samples are copied.
 * Chunk sizes are compared with the bytes that remain before a chunk's body is read, and a refusal
 * returns false with a short reason.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every WAVE_FORMAT_EXTENSIBLE sub-format GUID after its 16-bit tag.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Builds the little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Needs four readable bytes at p; chunk tags carry no terminator, hence memcmp.
bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

// Expects size readable bytes at p, the chunk body without its header. The four bytes at offset 8
// are passed over unchecked.
bool ParseFormat(const uint8_t* p, uint32_t size, Format& fmt, std::string& error) {
  if (size < 16) {
    error = "fmt chunk too short";
    return false;
  }
  fmt.tag = Read16(p);
  fmt.channels = Read16(p + 2);
  fmt.sampleRate = Read32(p + 4);
  fmt.blockAlign = Read16(p + 12);
  fmt.bits = Read16(p + 14);
  if (fmt.tag == kFormatExtensible) {
    // cbSize(2) validBits(2) channelMask(4) then the sub-format GUID at offset 24.
    if (size < 40 || Read16(p + 24) != kFormatPcm || std::memcmp(p + 26, kGuidTail, 14) != 0) {
      error = "unsupported extensible sub-format (only PCM)";
      return false;
    }
    // From here on an extensible header is treated like a plain PCM one.
    fmt.tag = kFormatPcm;
  }
  if (fmt.tag != kFormatPcm) {
    error = "unsupported format tag " + std::to_string(fmt.tag) + " (only PCM)";
    return false;
  }
  if (fmt.bits != 16) {
    error = "unsupported " + std::to_string(fmt.bits) + "-bit samples (only 16-bit)";
    return false;
  }
  if (fmt.channels != 1 && fmt.channels != 2) {
    error = "unsupported channel count " + std::to_string(fmt.channels);
    return false;
  }
  if (fmt.sampleRate < 8000 || fmt.sampleRate > 192000) {
    error = "unsupported sample rate " + std::to_string(fmt.sampleRate);
    return false;
  }
  // A frame is two bytes per channel, so 2 for mono and 4 for stereo. This also rules out zero, by
  // which Decode would otherwise divide.
  if (fmt.blockAlign != fmt.channels * 2) {
    error = "inconsistent block alignment";
    return false;
  }
  return true;
}

}  // namespace

bool WavDecoder::Decode(std::span<const uint8_t> bytes, AudioClip& out, std::string& error) {
  const uint8_t* base = bytes.data();
  const size_t total = bytes.size();
  if (total < 12 || !TagIs(base, "RIFF") || !TagIs(base + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format fmt;
  bool haveFormat = false;
  size_t pos = 12;
  // Each chunk header takes 8 bytes; this condition also keeps the subtraction for available from
  // wrapping around.
  while (pos + 8 <= total) {
    const uint8_t* chunk = base + pos;
    const uint32_t size = Read32(chunk + 4);
    const size_t available = total - pos - 8;
    if (TagIs(chunk, "fmt ")) {
      if (size > available) {
        error = "truncated fmt chunk";
        return false;
      }
      // The first fmt chunk counts; a later one is skipped without being parsed.
      if (!haveFormat && !ParseFormat(chunk + 8, size, fmt, error)) return false;
      haveFormat = true;
    } else if (TagIs(chunk, "data")) {
      if (!haveFormat) {
        error = "data chunk before fmt chunk";
        return false;
      }
      if (size > available) {
        error = "truncated data chunk";
        return false;
      }
      if (size == 0) {
        error = "no samples";
        return false;
      }
      // For stereo, blockAlign is 4, so 10 bytes of data would leave half a frame and are refused.
      if (size % fmt.blockAlign != 0) {
        error = "data is not a whole number of frames";
        return false;
      }
      // The output is first written here, after the checks, so refused input leaves the caller's
      // clip unchanged.
      out.sampleRate = static_cast<int>(fmt.sampleRate);
      out.channels = fmt.channels;
      // Counts single values, not frames: 8 bytes of stereo give 4 samples, which is 2 frames.
      out.samples.resize(size / 2);
      const uint8_t* p = chunk + 8;
      for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<int16_t>(Read16(p + 2 * i));
      return true;
    }
    // Chunks are padded to an even size; skip anything we do not need (LIST, fact, ...).
    const size_t next = static_cast<size_t>(size) + (size & 1u);
    // Comparing with what is left, before adding, keeps pos within the buffer. A 5-byte chunk
    // needs 6 bytes here; with fewer left the walk ends.
    if (next > available) break;
    pos += 8 + next;
  }
  error = haveFormat ? "no data chunk" : "no fmt chunk";
  return false;
}

bool WavDecoder::LoadFile(const std::filesystem::path& path, AudioClip& out, std::string& error) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read file";
    return false;
  }
  // Checked before the buffer is allocated, so the reported size bounds the memory used.
  if (size > MAX_FILE_BYTES) {
    error = "file too large";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A file that yields fewer bytes than its reported size fails here. An empty file gets past and
  // is refused by Decode.
  if (!file ||
      !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read file";
    return false;
  }
  if (!Decode(bytes, out, error)) return false;
  out.name = path.stem().string();
  return true;
}

}  // namespace engine
