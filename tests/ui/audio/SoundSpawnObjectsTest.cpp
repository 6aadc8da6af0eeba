#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "tests/ui/audio/AudioTestWorld.h"
#include "ui/SoundSpawnObjects.h"

using audio_ui_test::AudioWorld;
using audio_ui_test::FramesFor;

namespace {

constexpr double kFrame = 1.0 / 60;

// A game scene with the real clips and a cascade component.
struct CascadeWorld : AudioWorld {
  explicit CascadeWorld(uint64_t seed = 1) : AudioWorld(seed) {
    audio().InitFromAssets();
    cascade =
        world.scene().CreateGameObject("SoundSpawnObjects")->AddComponent<SoundSpawnObjects>();
  }
  // Plays the cascade to its end; the frames it took.
  int PlayToEnd() {
    cascade->Play();
    int frames = 0;
    while (cascade->IsPlaying() && frames < 600) {
      Step();
      ++frames;
    }
    return frames;
  }
  SoundSpawnObjects* cascade = nullptr;
};

TEST(SoundSpawnObjects, IsFoundInTheSceneAndNeverCreated) {
  AudioWorld w;
  EXPECT_EQ(SoundSpawnObjects::I(), nullptr);
  EXPECT_EQ(w.world.scene().ObjectCount(), 0u);
  auto* placed = w.world.scene().CreateGameObject("s")->AddComponent<SoundSpawnObjects>();
  EXPECT_EQ(SoundSpawnObjects::I(), placed);
  ASSERT_EQ(placed->_audioSources.size(), 8u);
  EXPECT_EQ(placed->_audioSources.front(), "spawn_pop_1");
  EXPECT_EQ(placed->_audioSources.back(), "spawn_pop_8");
}

// After 0.3 s each source plays at a pitch in [0.9, 1.1], then the cascade waits
// 0.7 x [0.25, 0.3] s; pitches and waits come alternately from the scene's generator,
// and the waits end on the first frame at or after their time.
TEST(SoundSpawnObjects, CascadeTimingAndPitchesFollowTheSeed) {
  constexpr uint64_t kSeed = 2024;
  CascadeWorld w(kSeed);
  const double playTime = w.world.time();
  w.PlayToEnd();

  const auto& records = w.audio().records();
  ASSERT_EQ(records.size(), 8u);
  engine::RandomGenerator replica(kSeed);
  double previous = playTime;
  double wait = 0.3;
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].name, "spawn_pop_" + std::to_string(i + 1));
    EXPECT_EQ(records[i].startFrame, records[i].requestFrame) << "no delay of its own";
    const float pitch = replica.Range(0.9f, 1.1f);
    EXPECT_EQ(records[i].pitch, pitch);
    EXPECT_GE(records[i].requestTime - previous, wait - 1e-4);
    EXPECT_LT(records[i].requestTime - previous, wait + kFrame);
    previous = records[i].requestTime;
    wait = replica.Range(0.25f, 0.3f) * 0.7f;
    EXPECT_GE(wait, 0.175 - 1e-6);
    EXPECT_LE(wait, 0.21 + 1e-6);
  }
  // The last wait belongs to the cascade too: it ends once that wait is over.
  EXPECT_FALSE(w.cascade->IsPlaying());
  EXPECT_GE(w.world.time() - previous, wait - 1e-4);
  EXPECT_LT(w.world.time() - previous, wait + kFrame);
}

TEST(SoundSpawnObjects, TheSameSeedReplaysTheSameCascade) {
  auto run = [](uint64_t seed) {
    CascadeWorld w(seed);
    w.PlayToEnd();
    std::vector<std::pair<int, float>> heard;
    for (const auto& r : w.audio().records()) heard.emplace_back(r.startFrame, r.pitch);
    return heard;
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

TEST(SoundSpawnObjects, AnEmptyListEndsAfterTheFirstWait) {
  CascadeWorld w;
  w.cascade->_audioSources.clear();
  w.cascade->Play();
  w.Step(FramesFor(0.3) - 1);
  EXPECT_TRUE(w.cascade->IsPlaying());
  w.Step();
  EXPECT_FALSE(w.cascade->IsPlaying());
  EXPECT_TRUE(w.audio().records().empty());
}

TEST(SoundSpawnObjects, SoundOffReadStraightFromThePreferencesPlaysNothing) {
  for (int stored : {0, 2}) {
    CascadeWorld w;
    w.SetPref("sound", stored);
    w.cascade->Play();
    EXPECT_FALSE(w.cascade->IsPlaying());
    w.Step(120);
    EXPECT_TRUE(w.audio().records().empty());
  }
}

TEST(SoundSpawnObjects, TheCascadeDiesWithItsObject) {
  CascadeWorld w;
  w.cascade->Play();
  w.Step(FramesFor(0.3) + 1);
  const size_t heard = w.audio().records().size();
  ASSERT_GE(heard, 1u);
  w.world.scene().Destroy(&w.cascade->gameObject());
  w.Step(120);
  EXPECT_EQ(w.audio().records().size(), heard);
}

// Each entry is one audio source: starting it again while it still sounds restarts it
// instead of layering a second copy.
TEST(SoundSpawnObjects, ASourceStartedAgainWhileSoundingRestarts) {
  CascadeWorld w;
  w.cascade->_audioSources = {"spawn_pop_1"};  // 0.35 s long
  w.cascade->Play();
  w.Step(6);
  w.cascade->Play();
  w.Step(60);
  const auto& records = w.audio().records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].stopped);
  EXPECT_EQ(records[0].endFrame, records[1].startFrame);
  EXPECT_FALSE(records[1].stopped);
}

}  // namespace
