// The WAV files under assets/Sounds are generated and committed; these tests make sure
// every sound the game plays is there, loads, and is a usable clip.

#include <gtest/gtest.h>

#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioEngine.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Built from the source directory given at compile time, so the tests do not depend on the working
// directory.
const std::string kSoundsDir = std::string(TWINFALL_SOURCE_DIR) + "/assets/Sounds";

// Every name the game plays, plus the steps of the spawn cascade.
const std::vector<std::string> kGameSounds = {
    "Button2",        "cat-ngao",          "ui_decline",  "touch 1",          "match",         "Clock",
    "activate_bonus", "areablaster_bonus", "blaster",     "Counter_one_shot", "Correct",       "create_bonus",
    "cute-cat-meo",   "Win Orchestral",    "meow_sad",    "Lose Orchestral",  "GameOver",      "Update Cut",
    "Coin Fountain",  "Sound -008",        "Sound -009",  "Decide",           "Achievement 2", "meow_adbreak",
    "Short_Whoosh_9", "spawn_pop_1",       "spawn_pop_2", "spawn_pop_3",      "spawn_pop_4",   "spawn_pop_5",
    "spawn_pop_6",    "spawn_pop_7",       "spawn_pop_8",
};

// Loads the whole sound folder in the constructor, so each test starts with a fresh engine that
// already holds the clips, and `loaded` keeps the count Init returned.
class CommittedClips : public ::testing::Test {
 protected:
  CommittedClips() : audio(world.scene().GetSystem<engine::AudioEngine>()) {
    loaded = audio.Init(kSoundsDir);
  }
  // Must stay above `audio`: members are initialised in declaration order and the reference is
  // taken from this world's scene.
  testing_support::HeadlessWorld world;
  engine::AudioEngine& audio;
  int loaded = 0;
};

TEST_F(CommittedClips, EveryGameSoundLoadsWithoutErrors) {
  EXPECT_EQ(world.logs().CountLevel(engine::LogLevel::Error), 0);
  for (const std::string& name : kGameSounds) EXPECT_TRUE(audio.HasClip(name)) << name;
  size_t wavFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSoundsDir))
    wavFiles += entry.path().extension() == ".wav";
  // Comparing with the files on disk also catches a .wav that is not in the list above and failed
  // to load.
  EXPECT_EQ(static_cast<size_t>(loaded), wavFiles);
}

TEST_F(CommittedClips, ClipsAreAudibleUnclippedAndStartAndEndOnSilence) {
  for (const std::string& name : audio.ClipNames()) {
    SCOPED_TRACE(name);
    const engine::AudioClip& clip = *audio.FindClip(name);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_TRUE(clip.sampleRate == 44100 || clip.sampleRate == 22050);
    EXPECT_GT(clip.length(), 0.03);
    EXPECT_LT(clip.length(), 4.0);

    int peak = 0;
    double sumSquares = 0;
    int fullScale = 0;
    for (int16_t s : clip.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sumSquares += static_cast<double>(s) * s;
      fullScale += (s == 32767 || s == -32768);
    }
    // Decibels relative to 32768. The check below allows -3.5 to -2.5 dB, a peak between about
    // 21900 and 24570; a silent clip gives minus infinity and fails.
    const double peakDb = 20 * std::log10(peak / 32768.0);
    const double rmsDb = 20 * std::log10(std::sqrt(sumSquares / clip.samples.size()) / 32768.0);
    EXPECT_EQ(fullScale, 0);
    EXPECT_NEAR(peakDb, -3.0, 0.5);
    // -35 dB is an RMS of about 583, so a clip with one loud click and near silence around it does
    // not pass on its peak alone.
    EXPECT_GT(rmsDb, -35.0);
    // Click-free edges: the ramps bring both ends down to (near) zero.
    EXPECT_LE(std::abs(static_cast<int>(clip.samples.front())), 64);
    EXPECT_LE(std::abs(static_cast<int>(clip.samples.back())), 64);
  }
}

TEST_F(CommittedClips, AssetsLookupFindsTheSameFolder) {
  // The variable names the assets folder, one level above Sounds, so the lookup has to add the
  // subfolder itself. The clips are already loaded here, and the second load must still report the
  // same count.
  setenv(engine::AssetPaths::ENV_VARIABLE, (std::string(TWINFALL_SOURCE_DIR) + "/assets").c_str(), 1);
  EXPECT_EQ(audio.InitFromAssets(), loaded);
  // The environment belongs to the whole process; left set, it would reach the tests that run
  // later.
  unsetenv(engine::AssetPaths::ENV_VARIABLE);
}

TEST_F(CommittedClips, SoundFolderStaysSmall) {
  uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSoundsDir)) bytes += entry.file_size();
  // The limit is 4 MiB (4194304 bytes) and counts every entry in the folder, not only the .wav
  // files.
  EXPECT_LT(bytes, 4u * 1024 * 1024);
}

}  // namespace
