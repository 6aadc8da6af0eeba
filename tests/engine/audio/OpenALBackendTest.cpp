/*
 * Plays clips through the OpenAL backend. The first test takes whatever device opens and checks
 * only the engine's own records. The Loopback tests give the engine a backend that mixes into
 * memory, then measure loudness and pitch of what comes out. Two clocks run separately there:
 * Render moves OpenAL's output forward and StepFrames moves the engine, so a test has to advance
 * the one its expectation depends on.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/backend/OpenALBackend.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::AudioEngine;
using engine::OpenALBackend;

// The driver variable is set before OpenAL is opened, and with overwrite 0, so a driver already
// chosen in the environment is kept.
TEST(OpenALDevice, OpensOrFallsBackToSilence) {
  // CI has no sound card; OpenAL Soft's null driver stands in for one.
  setenv("ALSOFT_DRIVERS", "null", 0);
  testing_support::HeadlessWorld world;
  AudioEngine& audio = world.scene().GetSystem<AudioEngine>();
  audio.AddClip("beep", audio_test::SineClip(0.1));
  const bool opened = audio.UseOpenAL();
  // Either outcome passes, but the return value must agree with whether a backend is installed.
  EXPECT_EQ(opened, audio.backend() != nullptr);
  if (!opened) {
    EXPECT_TRUE(world.logs().ContainsSubstring("no sound device"));
  }

  const engine::AudioVoiceId id = audio.Play("beep", 1, 1.2f, 0.05f);
  audio.Play("beep", 1, 1, 0, true);
  world.StepFrames(3);
  audio.SetPaused(true);
  world.StepFrames(2);
  audio.SetPaused(false);
  world.StepFrames(20);
  // 0.1 s at pitch 1.2 lasts about 0.083 s, so even with its delay and the pause the voice is over
  // well within these 25 frames.
  EXPECT_FALSE(audio.IsPlaying(id));
  audio.StopAll();
  // The records are a history: voices that ended or were stopped stay in it.
  EXPECT_EQ(audio.records().size(), 2u);
  // The delay of 0.05 s is 3 frames at 60 frames a second.
  EXPECT_EQ(audio.records()[0].startFrame, 3);
}

// Mixes OpenAL's output into memory, so a test can hear what the engine played.
class Loopback : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;

  void SetUp() override {
    std::unique_ptr<OpenALBackend> backend = OpenALBackend::OpenLoopback(kRate);
    if (!backend) GTEST_SKIP() << "OpenAL Soft has no loopback device here";
    // Taken before the move: the engine owns the backend afterwards, and this pointer is only
    // valid while the engine keeps it.
    al = backend.get();
    audio.SetBackend(std::move(backend));
    audio.AddClip("sine", audio_test::SineClip(2.0, 441.0));
    audio.AddClip("short", audio_test::SineClip(0.05, 441.0));
  }

  // Left channel of the next `seconds` of output.
  std::vector<int16_t> Render(double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    // The output is interleaved stereo, two samples a frame: 0.1 s is 4410 frames and 8820
    // samples.
    std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2);
    EXPECT_TRUE(al->Render(stereo.data(), frames));
    std::vector<int16_t> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
  }
  // Loudness as root mean square, 0 for no samples. A full-volume SineClip has 16384 / sqrt(2),
  // about 11585, so the tests' limits of 1000 for sound and 1 for silence lie far apart.
  static double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
  }
  // Frequency from sign changes of the signal.
  static double Frequency(const std::vector<int16_t>& s) {
    // Zero counts as positive, so passing through it is one crossing. A cycle has two: 441 Hz over
    // 0.2 s gives about 176, and 176 / 2 / 0.2 = 440.
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings / 2.0 / (static_cast<double>(s.size()) / kRate);
  }

  testing_support::HeadlessWorld world;
  AudioEngine& audio = world.scene().GetSystem<AudioEngine>();
  OpenALBackend* al = nullptr;
};

TEST_F(Loopback, CommittedClipComesOutOfOpenAL) {
  ASSERT_GT(audio.Init(std::string(TWINFALL_SOURCE_DIR) + "/assets/Sounds"), 0);
  // Checks that loading alone makes no sound, so the loudness below comes from Play.
  EXPECT_LT(Rms(Render(0.05)), 1.0);
  audio.Play("match");
  EXPECT_GT(Rms(Render(0.3)), 300.0);
}

// The renders add up to 0.44 s of a 2 s clip, so the silences cannot come from the clip running
// out.
TEST_F(Loopback, StopAndPauseSilenceAndResumeContinues) {
  const engine::AudioVoiceId id = audio.Play("sine");
  EXPECT_GT(Rms(Render(0.1)), 1000.0);
  audio.SetPaused(true);
  Render(0.02);  // OpenAL ramps a stopping source down over a few samples
  EXPECT_LT(Rms(Render(0.1)), 1.0);
  audio.SetPaused(false);
  EXPECT_GT(Rms(Render(0.1)), 1000.0);
  audio.Stop(id);
  Render(0.02);
  EXPECT_LT(Rms(Render(0.1)), 1.0);
  // Stopping has to free the source at once; no engine frame is stepped in this test.
  EXPECT_EQ(al->busySources(), 0);
}

TEST_F(Loopback, VoiceRequestedDuringThePauseWaitsForTheResume) {
  audio.SetPaused(true);
  audio.Play("sine");
  EXPECT_LT(Rms(Render(0.1)), 1.0);
  audio.SetPaused(false);
  EXPECT_GT(Rms(Render(0.1)), 1000.0);
}

// 0.1 s is 6 frames: silent after 5, audible after the sixth. The render in between does not bring
// the start closer, because the delay is counted in engine frames.
TEST_F(Loopback, DelayedVoiceIsSilentUntilItsFrame) {
  audio.Play("sine", 1, 1, 0.1f);
  world.StepFrames(5);
  EXPECT_LT(Rms(Render(0.05)), 1.0);
  world.StepFrames(1);
  EXPECT_GT(Rms(Render(0.1)), 1000.0);
}

TEST_F(Loopback, PitchAndVolumeShapeTheOutput) {
  const engine::AudioVoiceId normal = audio.Play("sine");
  Render(0.02);
  const std::vector<int16_t> base = Render(0.2);
  // Stopped before the next voice starts, or the two pitches would mix in the second measurement.
  audio.Stop(normal);
  EXPECT_NEAR(Frequency(base), 441.0, 441.0 * 0.03);

  const engine::AudioVoiceId high = audio.Play("sine", 0.5f, 2.0f);
  // The start of the voice is thrown away so that only the steady tone is measured.
  Render(0.02);
  const std::vector<int16_t> shifted = Render(0.2);
  audio.Stop(high);
  EXPECT_NEAR(Frequency(shifted), 882.0, 882.0 * 0.03);
  // RMS does not depend on pitch, so the ratio shows the volume alone: 0.5 against 1.
  EXPECT_NEAR(Rms(shifted) / Rms(base), 0.5, 0.05);

  audio.SetMasterVolume(0);
  audio.Play("sine");
  Render(0.02);
  EXPECT_LT(Rms(Render(0.1)), 1.0);
}

TEST_F(Loopback, FullPoolCutsTheOldestVoiceAndSharesOneBuffer) {
  // The volume is low because the voices add up: 30 at 0.02 together make only 0.6 of one
  // full-volume sine.
  for (int i = 0; i < 30; ++i) audio.Play("sine", 0.02f, 1, 0, true);
  EXPECT_EQ(al->sourceCount(), OpenALBackend::MAX_SOURCES);
  EXPECT_EQ(al->busySources(), OpenALBackend::MAX_SOURCES);
  EXPECT_EQ(al->bufferCount(), 1);
  EXPECT_EQ(audio.voiceCount(), 30u);  // the engine's timeline keeps every voice
  EXPECT_GT(Rms(Render(0.05)), 100.0);
  audio.StopAll();
  EXPECT_EQ(al->busySources(), 0);
}

TEST_F(Loopback, FinishedSourcesReturnToThePool) {
  audio.Play("short");
  Render(0.1);  // the clip plays out inside OpenAL
  // Nothing calls Stop here; the source has to be taken back once it has played out and a frame is
  // stepped.
  world.StepFrames(1);
  EXPECT_EQ(al->busySources(), 0);
}

}  // namespace
