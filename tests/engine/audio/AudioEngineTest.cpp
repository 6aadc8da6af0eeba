/*
 * Checks when sounds start, end, wait and pause, by stepping a headless scene in frames of 1/60 s
 * so that every duration can be stated as a frame count. Play returns a voice id and adds a
 * record, and the tests read the start and end frames from that record. Where the calls to the
 * output device matter, a logging backend is installed and its text is compared. The folder tests
 * write sound files to a temporary directory and let Init rebuild the clip table from them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::AudioEngine;
using engine::AudioPlayRecord;
using engine::AudioVoiceId;

// A backend that writes down every call, to check what the engine asks of real devices.
class CallLog final : public engine::AudioBackend {
 public:
  // The log is a reference to the test's own vector because the engine takes ownership of the
  // backend, while the test still has to read the calls. The vector must outlive the backend.
  std::vector<std::string>& calls;
  explicit CallLog(std::vector<std::string>& out) : calls(out) {}
  const char* Name() const override { return "call log"; }
  void Start(AudioVoiceId id, const std::shared_ptr<const engine::AudioClip>& clip, float gain, float pitch,
             bool loop) override {
    char text[128];
    // Two decimals keep the text stable enough to compare exactly, and snprintf cuts a long clip
    // name instead of running past the buffer.
    std::snprintf(text, sizeof text, "start %u %s gain=%.2f pitch=%.2f%s", id, clip->name.c_str(), gain,
                  pitch, loop ? " loop" : "");
    calls.push_back(text);
  }
  void Stop(AudioVoiceId id) override { calls.push_back("stop " + std::to_string(id)); }
  void StopAll() override { calls.push_back("stop all"); }
  void SetPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void SetMasterVolume(float v) override {
    char text[32];
    std::snprintf(text, sizeof text, "master %.2f", v);
    calls.push_back(text);
  }
};

class AudioEngineTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so world must stay declared before audio, which
  // refers to a system inside its scene.
  AudioEngineTest() : audio(world.scene().GetSystem<AudioEngine>()) {
    audio.AddClip("half", audio_test::SineClip(0.5));   // 30 frames at 60 fps
    audio.AddClip("tick", audio_test::SineClip(0.05));  // 3 frames
  }
  int frame() const { return world.frame(); }
  // The record of the latest Play call, including one that found no clip. At least one record must
  // exist, since back() on an empty list is undefined.
  const AudioPlayRecord& last() const { return audio.records().back(); }

  std::vector<std::string> calls;  // of a CallLog backend; outlives the scene
  testing_support::HeadlessWorld world;
  AudioEngine& audio;
};

TEST_F(AudioEngineTest, SystemIsOnePerScene) { EXPECT_EQ(&world.scene().GetSystem<AudioEngine>(), &audio); }

TEST_F(AudioEngineTest, ImmediateVoicePlaysForItsClipLength) {
  world.StepFrames(2);
  const AudioVoiceId id = audio.Play("half", 0.8f);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(audio.HasStarted(id));
  // Played between frames and without a delay, the voice starts at once, with no step needed.
  EXPECT_EQ(last().startFrame, frame());
  EXPECT_DOUBLE_EQ(last().startTime, world.scene().time().unscaledTime);
  EXPECT_FLOAT_EQ(last().volume, 0.8f);
  world.StepFrames(29);
  EXPECT_TRUE(audio.IsPlaying(id));
  world.StepFrames(1);
  EXPECT_FALSE(audio.IsPlaying(id));
  EXPECT_EQ(last().endFrame, 2 + 30);
  EXPECT_FALSE(last().stopped);
}

TEST_F(AudioEngineTest, DelaysStartOnTheFirstFrameTheyHavePassed) {
  struct Case {
    float delay;
    int framesLater;
  };
  // 0.3 s is exactly 18 frames even though the frame times are float sums.
  const Case cases[] = {{0.0f, 0}, {-1.0f, 0}, {1.0f / 60, 1}, {0.3f, 18}, {0.31f, 19}, {1.0f, 60}};
  // A negative delay counts as none. 0.31 s is 18.6 frames, so that voice waits for frame 19.
  for (const Case& c : cases) {
    const int requested = frame();
    const AudioVoiceId id = audio.Play("tick", 1, 1, c.delay);
    // 80 frames outlast the longest case, 60 of delay plus 3 of clip, so each voice has ended
    // before the next one is requested.
    world.StepFrames(80);
    const AudioPlayRecord& r = audio.records().back();
    EXPECT_EQ(r.id, id);
    EXPECT_FLOAT_EQ(r.delay, c.delay);
    EXPECT_EQ(r.startFrame - requested, c.framesLater) << "delay " << c.delay;
    EXPECT_NEAR(r.startTime - r.requestTime, c.framesLater / 60.0, 1e-6) << "delay " << c.delay;
    EXPECT_EQ(r.endFrame - r.startFrame, 3) << "delay " << c.delay;  // the delay is not played
  }
}

// Game code plays sounds from its per-frame updates, before the audio phase of the frame.
class PlaysOnFrame final : public engine::Component {
 public:
  int frame = 0;
  float delay = 0;
  void Update() override {
    // The frame counter matches once, so each player makes a single request.
    if (engine::Time::frameCount() == frame) scene().GetSystem<AudioEngine>().Play("tick", 1, 1, delay);
  }
};

TEST_F(AudioEngineTest, RequestFromAnUpdateCountsTimeFromTheNextFrame) {
  for (float delay : {0.0f, 0.3f}) {
    auto* player = world.scene().CreateGameObject("player")->AddComponent<PlaysOnFrame>();
    player->frame = frame() + 5;
    player->delay = delay;
    // The slowest pass needs 5 frames to the request, 18 of delay and 3 of clip, 26 in all.
    world.StepFrames(40);
    const AudioPlayRecord& r = last();
    EXPECT_EQ(r.requestFrame, player->frame);
    EXPECT_EQ(r.startFrame - r.requestFrame, delay > 0 ? 18 : 0) << delay;
    // The audio phase still runs in the frame of the request. If it charged that frame to the new
    // voice, the clip would end after 2 frames instead of 3.
    EXPECT_EQ(r.endFrame - r.startFrame, 3) << delay;
    world.scene().Destroy(&player->gameObject());
  }
}

TEST_F(AudioEngineTest, WaitingVoiceIsPlayingButNotStarted) {
  const AudioVoiceId id = audio.Play("tick", 1, 1, 0.5f);
  world.StepFrames(10);
  EXPECT_TRUE(audio.IsPlaying(id));
  EXPECT_FALSE(audio.HasStarted(id));
  // -1 marks a voice that has not started; it stays there for good if the voice is stopped while
  // waiting.
  EXPECT_EQ(last().startFrame, -1);
}

TEST_F(AudioEngineTest, PitchChangesHowLongAVoicePlays) {
  struct Case {
    float pitch;
    int frames;
  };
  // The length is divided by the pitch and rounded up to a whole frame: 30 / 0.7 = 42.9, so 43.
  const Case cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}, {0.7f, 43}};
  for (const Case& c : cases) {
    const AudioVoiceId id = audio.Play("half", 1, c.pitch);
    // The loop below gives up after 200 frames, so a voice that never ends fails the test instead
    // of hanging it.
    const int start = frame();
    while (audio.IsPlaying(id) && frame() - start < 200) world.StepFrames(1);
    EXPECT_EQ(frame() - start, c.frames) << "pitch " << c.pitch;
    EXPECT_FLOAT_EQ(last().pitch, c.pitch);
  }
}

TEST_F(AudioEngineTest, DelaysAndPlaybackRunOnUnscaledTime) {
  world.scene().time().timeScale = 0;  // the game never does this, but sound must not care
  const AudioVoiceId id = audio.Play("tick", 1, 1, 0.1f);
  // 0.1 s of delay is 6 frames and the clip is 3. With a time scale of 0, scaled time would never
  // get through either.
  world.StepFrames(6 + 3);
  EXPECT_FALSE(audio.IsPlaying(id));
  EXPECT_EQ(last().endFrame - last().requestFrame, 9);
}

TEST_F(AudioEngineTest, LoopPlaysUntilStopped) {
  const AudioVoiceId loop = audio.Play("tick", 1, 1, 0, true);
  // 600 frames are 200 times the length of the clip.
  world.StepFrames(600);
  EXPECT_TRUE(audio.IsPlaying(loop));
  EXPECT_TRUE(last().loop);
  audio.Stop(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
  // The stopped flag tells a voice that was cut off from one that ran out. The end frame is set
  // within the Stop call, without waiting for the next step.
  EXPECT_TRUE(last().stopped);
  EXPECT_EQ(last().endFrame, frame());
  audio.Stop(loop);  // a second stop, or an unknown id, is harmless
  audio.Stop(12345);
  audio.Stop(0);
}

TEST_F(AudioEngineTest, StopAllEndsWaitingAndPlayingVoices) {
  const AudioVoiceId a = audio.Play("half");
  const AudioVoiceId b = audio.Play("half", 1, 1, 2.0f);
  const AudioVoiceId c = audio.Play("tick", 1, 1, 0, true);
  world.StepFrames(1);
  audio.StopAll();
  EXPECT_EQ(audio.voiceCount(), 0u);
  for (AudioVoiceId id : {a, b, c}) EXPECT_FALSE(audio.IsPlaying(id));
  // Runs past the 120 frames that b had to wait, so a voice that was merely hidden would have
  // started by now.
  world.StepFrames(200);
  EXPECT_EQ(audio.RecordsOf("half")[1].startFrame, -1);  // the delayed one never started
}

TEST_F(AudioEngineTest, GlobalPauseHoldsVoicesAndDelays) {
  const AudioVoiceId playing = audio.Play("half");
  const AudioVoiceId waiting = audio.Play("tick", 1, 1, 0.3f);
  world.StepFrames(10);
  audio.SetPaused(true);
  EXPECT_TRUE(audio.paused());
  // A request made during the pause is accepted and gets an id, but its time does not run until
  // the resume.
  const AudioVoiceId during = audio.Play("tick");  // requested during the ad
  world.StepFrames(100);
  for (AudioVoiceId id : {playing, waiting, during}) EXPECT_TRUE(audio.IsPlaying(id));
  EXPECT_FALSE(audio.HasStarted(waiting));
  audio.SetPaused(false);
  world.StepFrames(3);
  EXPECT_FALSE(audio.IsPlaying(during));  // 3 frames of clip after the resume
  EXPECT_TRUE(audio.IsPlaying(playing));  // 20 frames of it left when paused
  // The delay is 18 frames, 10 of which had passed before the pause. These 5 and the 3 above make
  // up the other 8.
  world.StepFrames(5);
  EXPECT_TRUE(audio.HasStarted(waiting));
  // Records are in request order, so index 0 is the delayed tick and not the one requested during
  // the pause.
  const AudioPlayRecord waited = audio.RecordsOf("tick")[0];
  EXPECT_EQ(waited.startFrame - waited.requestFrame, 18 + 100);
  // 3 + 5 + 12 are the 20 frames that the half-second clip had left.
  world.StepFrames(12);
  EXPECT_FALSE(audio.IsPlaying(playing));
  const AudioPlayRecord held = audio.RecordsOf("half")[0];
  EXPECT_EQ(held.endFrame - held.startFrame, 30 + 100);
}

TEST_F(AudioEngineTest, MissingClipPlaysNothingAndLogsOncePerName) {
  EXPECT_EQ(audio.Play("nope"), 0u);
  EXPECT_EQ(audio.Play("nope", 1, 1, 0.5f), 0u);
  EXPECT_EQ(audio.Play("other"), 0u);
  EXPECT_EQ(audio.voiceCount(), 0u);
  // Failed requests are recorded too, although no voice exists and the id is 0.
  ASSERT_EQ(audio.records().size(), 3u);
  for (const AudioPlayRecord& r : audio.records()) {
    EXPECT_TRUE(r.missing);
    EXPECT_EQ(r.id, 0u);
    EXPECT_EQ(r.startFrame, -1);
  }
  // Two requests for the same name give one log line, so a sound missing from per-frame code does
  // not flood the log.
  EXPECT_EQ(world.logs().Count("Audio: no sound clip named \"nope\""), 1);
  EXPECT_EQ(world.logs().Count("Audio: no sound clip named \"other\""), 1);
  // Names are case-sensitive.
  EXPECT_EQ(audio.Play("Half"), 0u);
}

TEST_F(AudioEngineTest, RecordsCanBeClearedWhileVoicesPlay) {
  const AudioVoiceId id = audio.Play("half");
  audio.ClearRecords();
  // The voice ends after 30 frames, when its record is already gone. The engine must cope with
  // that and not bring the record back.
  world.StepFrames(40);
  EXPECT_FALSE(audio.IsPlaying(id));
  EXPECT_TRUE(audio.records().empty());
}

TEST_F(AudioEngineTest, BackendHearsWhatTheTimelineDecides) {
  audio.SetMasterVolume(2.0f);  // clamped
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  audio.SetBackend(std::make_unique<CallLog>(calls));
  // A new backend is told the current master volume straight away. The list is then cleared, so
  // the comparison below covers only what follows.
  EXPECT_EQ(calls, (std::vector<std::string>{"master 1.00"}));
  calls.clear();

  const AudioVoiceId a = audio.Play("half", 3.0f, 1.5f);               // loud is clamped, pitch kept
  // 0.01 s is less than a frame, so this voice starts on the next step, after a. It loops so that
  // it is still alive when stopped below.
  const AudioVoiceId b = audio.Play("tick", 0.5f, 0.0f, 0.01f, true);  // pitch 0 is clamped
  // A missing clip must leave no line in the backend's log.
  audio.Play("missing");
  EXPECT_FLOAT_EQ(audio.records()[0].volume, 3.0f);  // the record keeps what was asked
  world.StepFrames(2);
  audio.SetPaused(true);
  // The repeated pause is not passed on: the expected list has a single "pause".
  audio.SetPaused(true);
  world.StepFrames(1);
  audio.SetPaused(false);
  audio.Stop(b);
  audio.SetMasterVolume(0.25f);
  // At pitch 1.5 the clip lasts 20 frames and few have passed, so this really stops a sounding
  // voice and is logged.
  audio.Stop(a);
  const std::vector<std::string> expected = {
      "start " + std::to_string(a) + " half gain=1.00 pitch=1.50",
      "start " + std::to_string(b) + " tick gain=0.50 pitch=0.05 loop",
      "pause",
      "resume",
      "stop " + std::to_string(b),
      "master 0.25",
      "stop " + std::to_string(a),
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(AudioEngineTest, StoppingAWaitingVoiceNeverReachesTheBackend) {
  audio.SetBackend(std::make_unique<CallLog>(calls));
  // Drops the master volume call made when the backend was installed.
  calls.clear();
  const AudioVoiceId id = audio.Play("tick", 1, 1, 1.0f);
  audio.Stop(id);
  // The delay was 60 frames, so 100 frames leave time for a wrongly kept voice to start.
  world.StepFrames(100);
  EXPECT_TRUE(calls.empty());
}

class AudioEngineFolderTest : public AudioEngineTest {
 protected:
  void Write(const std::string& file, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the bytes unchanged. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before Init reads it.
    std::ofstream(dir.path() + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  testing_support::TempDir dir;
};

TEST_F(AudioEngineFolderTest, InitReplacesTheTableWithTheFolderClips) {
  audio_test::WavBytes wav;
  Write("touch 1.wav", wav.Build());
  Write("Sound -008.wav", wav.Build());
  Write("broken.wav", {1, 2, 3});
  Write("notes.txt", wav.Build());
  std::filesystem::create_directory(dir.path() + "/sub.wav");
  // A looping voice cannot run out by itself, so its end below must come from Init.
  const AudioVoiceId old = audio.Play("half", 1, 1, 0, true);

  // Two files count. The broken one is logged and left out, while the text file and the directory
  // are not sounds, whatever their contents or name.
  EXPECT_EQ(audio.Init(dir.path()), 2);
  // Clip names are file names without the extension, in byte order, where capital S comes before
  // small t.
  EXPECT_EQ(audio.ClipNames(), (std::vector<std::string>{"Sound -008", "touch 1"}));
  EXPECT_FALSE(audio.IsPlaying(old));  // voices of the old table are gone with it
  EXPECT_FALSE(audio.HasClip("half"));
  EXPECT_TRUE(world.logs().ContainsSubstring("broken.wav"));
  EXPECT_NE(audio.Play("touch 1"), 0u);
  EXPECT_EQ(audio.FindClip("touch 1")->frames(), wav.samples.size());
}

TEST_F(AudioEngineFolderTest, NameThatDiffersOnlyByExtensionCaseIsADuplicate) {
  audio_test::WavBytes a, b;
  // Different samples let the test tell which of the two files was kept.
  b.samples = {9, 9};
  Write("Clock.WAV", a.Build());
  Write("Clock.wav", b.Build());
  EXPECT_EQ(audio.Init(dir.path()), 1);
  EXPECT_TRUE(world.logs().Contains("Audio: duplicate sound name Clock"));
  EXPECT_EQ(audio.FindClip("Clock")->samples, a.samples);  // sorted: "Clock.WAV" comes first
}

TEST_F(AudioEngineFolderTest, MissingFolderLeavesAnEmptyTable) {
  EXPECT_EQ(audio.Init(dir.path() + "/absent"), 0);
  // The clips added by the fixture are gone as well: a failed Init still clears the old table.
  EXPECT_EQ(audio.clipCount(), 0u);
  EXPECT_TRUE(world.logs().ContainsSubstring("cannot read sound folder"));
}

}  // namespace
