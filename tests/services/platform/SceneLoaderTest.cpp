#include <gtest/gtest.h>

#include "services/platform/SceneLoader.h"
#include "tests/support/HeadlessWorld.h"

#include <string>

namespace {

// The loader on a headless scene: every frame is exactly 1/60 s.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    loader = world.scene().CreateGameObject("SceneLoader")->AddComponent<SceneLoader>();
    loader->onActivate = [this] { activatedAt = world.frame(); };
    loader->remoteConfigFinished = [this] { return remoteDone; };
  }
  // Frames until activation (at most `limit`).
  int RunUntilActive(int limit = 1000) {
    for (int i = 0; i < limit && activatedAt < 0; ++i) world.StepFrames(1);
    return activatedAt;
  }
  testing_support::HeadlessWorld world;
  SceneLoader* loader = nullptr;
  int activatedAt = -1;
  bool remoteDone = false;
};

TEST_F(SceneLoaderTest, ActivatesAfterTheMinimumTimeWhenTheConfigurationIsThere) {
  int ran = 0;
  for (int i = 0; i < 5; ++i) loader->AddStep("startup.models", 1, [&] { return ++ran > 0; });
  remoteDone = true;
  float last = -1;
  for (int i = 0; i < 30; ++i) {
    world.StepFrames(1);
    EXPECT_GE(loader->progress(), last);  // the bar never goes back
    last = loader->progress();
  }
  EXPECT_EQ(ran, 5);
  EXPECT_FLOAT_EQ(loader->loadProgress(), 1);
  int frame = RunUntilActive();
  // One second of frames, the frame that sees the configuration, one more, then the
  // activation at the start of the next frame.
  EXPECT_GE(frame, 60);
  EXPECT_LE(frame, 64);
  EXPECT_EQ(loader->phase(), SceneLoader::Phase::Done);
  EXPECT_FLOAT_EQ(loader->progress(), 1);
}

TEST_F(SceneLoaderTest, WithoutTheConfigurationItWaitsFourSecondsMoreAndNoLonger) {
  loader->AddStep("startup.sounds", 1, [] { return true; });
  for (int i = 0; i < 60 + 200; ++i) world.StepFrames(1);
  EXPECT_EQ(loader->phase(), SceneLoader::Phase::WaitingForRemoteConfig);
  EXPECT_GT(loader->progress(), 0.9f);
  EXPECT_LT(loader->progress(), 1.0f);
  int frame = RunUntilActive();
  EXPECT_GE(frame, 60 + 240);
  EXPECT_LE(frame, 60 + 245);
}

TEST_F(SceneLoaderTest, AFailingStepIsSkippedAndTheStartGoesOn) {
  loader->AddStep("startup.models", 1, [] { return false; });
  loader->AddStep("startup.fonts", 1, []() -> bool { throw std::runtime_error("font file damaged"); });
  loader->AddStep("startup.art", 1, [] { return true; });
  remoteDone = true;
  EXPECT_GT(RunUntilActive(), 0);
  EXPECT_EQ(loader->failedSteps(), 2);
  EXPECT_EQ(world.logs().CountLevel(engine::LogLevel::Warning), 2);
}

}  // namespace
