/*
 * Feeds WAV bytes to the decoder and checks the exact samples of accepted files, and for refused
 * ones the false result plus a telling part of the error text. Bad input is made in two ways:
 * changing a WavBytes field before Build, which keeps the chunk sizes consistent, or cutting and
 * patching the finished bytes, which lets header and content disagree. Only the last test goes
 * through a file on disk.
 */
#include <gtest/gtest.h>

#include "engine/audio/WavDecoder.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using audio_test::WavBytes;
using engine::AudioClip;
using engine::WavDecoder;

TEST(WavDecoder, DecodesMonoAndStereoSamplesExactly) {
  WavBytes mono;
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(WavDecoder::Decode(mono.Build(), clip, error)) << error;
  EXPECT_EQ(clip.channels, 1);
  EXPECT_EQ(clip.sampleRate, 44100);
  EXPECT_EQ(clip.samples, mono.samples);  // sign and byte order survive, full scale included
  // Six mono samples are six frames.
  EXPECT_DOUBLE_EQ(clip.length(), 6.0 / 44100);

  WavBytes stereo;
  stereo.channels = 2;
  stereo.sampleRate = 22050;
  // The clip still holds the mono result. If decoding appended to it, there would be 12 samples
  // and 6 frames instead of the 3 expected below.
  ASSERT_TRUE(WavDecoder::Decode(stereo.Build(), clip, error)) << error;
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.frames(), 3u);
  EXPECT_DOUBLE_EQ(clip.length(), 3.0 / 22050);
}

TEST(WavDecoder, SkipsOtherChunksIncludingOddSizedOnes) {
  WavBytes wav;
  wav.extraChunkBeforeData = {'I', 'N', 'F', 'O', 'x'};  // 5 bytes + pad byte
  AudioClip clip;
  std::string error;
  // A decoder that forgot the pad byte would look for the next chunk one byte early and not find
  // "data".
  ASSERT_TRUE(WavDecoder::Decode(wav.Build(), clip, error)) << error;
  EXPECT_EQ(clip.samples, wav.samples);
}

TEST(WavDecoder, AcceptsExtensibleHeaderWithPcmSubFormat) {
  // fmt chunk of WAVE_FORMAT_EXTENSIBLE: 40 bytes, sub-format GUID of PCM.
  std::vector<uint8_t> fmt;
  WavBytes::Tag(fmt, "fmt ");
  WavBytes::Put32(fmt, 40);
  WavBytes::Put16(fmt, 0xFFFE);
  WavBytes::Put16(fmt, 1);
  WavBytes::Put32(fmt, 44100);
  WavBytes::Put32(fmt, 88200);
  WavBytes::Put16(fmt, 2);
  WavBytes::Put16(fmt, 16);
  // The 22 bytes that follow complete the declared 40: 18 up to and including this field, then 2 +
  // 4 + 16.
  WavBytes::Put16(fmt, 22);
  WavBytes::Put16(fmt, 16);
  WavBytes::Put32(fmt, 4);
  const uint8_t guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  fmt.insert(fmt.end(), guid, guid + 16);
  // Builds a complete file around the shared fmt chunk and varies only the first byte of the GUID,
  // so the sub-format alone decides between the two results below.
  auto build = [&fmt](uint8_t subFormat) {
    std::vector<uint8_t> body;
    WavBytes::Tag(body, "WAVE");
    body.insert(body.end(), fmt.begin(), fmt.end());
    // 4 bytes of "WAVE", 8 of chunk header and 24 of fmt fields come before the GUID, so this is
    // its first byte.
    body[4 + 8 + 24] = subFormat;
    WavBytes::Tag(body, "data");
    WavBytes::Put32(body, 4);
    WavBytes::Put16(body, 7);
    // Reads back as -1, which shows that samples are taken as signed.
    WavBytes::Put16(body, 0xFFFF);
    std::vector<uint8_t> out;
    WavBytes::Tag(out, "RIFF");
    WavBytes::Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  };
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(WavDecoder::Decode(build(1), clip, error)) << error;
  EXPECT_EQ(clip.samples, (std::vector<int16_t>{7, -1}));
  EXPECT_FALSE(WavDecoder::Decode(build(3), clip, error));  // IEEE float
  EXPECT_NE(error.find("sub-format"), std::string::npos);
}

// One row of the refusal table. The bytes come from a function, so each file is built only when
// its case runs.
struct Refusal {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
  const char* reason;  // part of the expected error
};

// Applies a change to an otherwise valid file, so a refusal can be traced to that change.
std::vector<uint8_t> With(const std::function<void(WavBytes&)>& change) {
  WavBytes wav;
  change(wav);
  return wav.Build();
}

TEST(WavDecoder, RefusesBrokenAndUnsupportedFiles) {
  const std::vector<Refusal> cases = {
      {"empty", [] { return std::vector<uint8_t>{}; }, "RIFF"},
      {"garbage", [] { return std::vector<uint8_t>(64, 0x5A); }, "RIFF"},
      {"riff but not wave",
       [] {
         auto b = WavBytes().Build();
         // Byte 8 is the "W" of "WAVE", after the RIFF tag and its size.
         b[8] = 'A';
         return b;
       },
       "RIFF"},
      {"header only",
       [] {
         auto b = WavBytes().Build();
         // 12 bytes keep the RIFF header and "WAVE" but no chunk at all.
         b.resize(12);
         return b;
       },
       "fmt"},
      {"truncated fmt",
       [] {
         auto b = WavBytes().Build();
         // 12 + 8 bytes: the fmt chunk's tag and size are there, its 16 bytes of content are not.
         b.resize(20);
         return b;
       },
       "fmt"},
      {"truncated data",
       [] {
         auto b = WavBytes().Build();
         // The data chunk still declares 12 bytes but now has 11.
         b.pop_back();
         return b;
       },
       "truncated"},
      {"no data chunk", [] { return With([](WavBytes& w) { w.withData = false; }); }, "no data"},
      {"data before fmt", [] { return With([](WavBytes& w) { w.fmtFirst = false; }); }, "before"},
      {"empty data", [] { return With([](WavBytes& w) { w.samples.clear(); }); }, "no samples"},
      {"8-bit", [] { return With([](WavBytes& w) { w.bits = 8; }); }, "8-bit"},
      {"24-bit", [] { return With([](WavBytes& w) { w.bits = 24; }); }, "24-bit"},
      {"float",
       [] {
         return With([](WavBytes& w) {
           w.formatTag = 3;
           w.bits = 32;
         });
       },
       "tag 3"},
      {"adpcm", [] { return With([](WavBytes& w) { w.formatTag = 2; }); }, "tag 2"},
      {"3 channels", [] { return With([](WavBytes& w) { w.channels = 3; }); }, "channel"},
      {"0 channels", [] { return With([](WavBytes& w) { w.channels = 0; }); }, "channel"},
      {"0 Hz", [] { return With([](WavBytes& w) { w.sampleRate = 0; }); }, "sample rate"},
      {"bad block align", [] { return With([](WavBytes& w) { w.blockAlign = 3; }); }, "align"},
      {"half a stereo frame",
       [] {
         return With([](WavBytes& w) {
           // A stereo frame takes 4 bytes; three samples are 6 bytes, one and a half frames.
           w.channels = 2;
           w.samples = {1, 2, 3};
         });
       },
       "whole number"},
  };
  for (const Refusal& c : cases) {
    // New for each case, so an error text left by an earlier one cannot satisfy the check.
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(WavDecoder::Decode(c.bytes(), clip, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

// Tries prefixes of 0 to 55 bytes of a 56-byte file. This relies on data being the last chunk:
// with another chunk after it, a cut there would leave all the samples whole.
TEST(WavDecoder, EveryTruncationOfAValidFileIsRefused) {
  const std::vector<uint8_t> full = WavBytes().Build();  // data is the last chunk
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(WavDecoder::Decode(prefix, clip, error)) << "accepted " << n << " bytes";
  }
}

TEST(WavDecoder, LoadFileNamesTheClipAfterTheFile) {
  testing_support::TempDir dir;
  // The space in the name must survive; only the folder and the extension are dropped.
  const std::string path = dir.path() + "/touch 1.wav";
  const auto bytes = WavBytes().Build();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadFile opens the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(WavDecoder::LoadFile(path, clip, error)) << error;
  EXPECT_EQ(clip.name, "touch 1");
  EXPECT_FALSE(WavDecoder::LoadFile(dir.path() + "/missing.wav", clip, error));
}

}  // namespace
