/*
 * Plays impacts through a scene's Haptics system before and after a recording backend is
 * installed, then compares the system's own records with what the backend received. The records
 * cover both periods, while the backend's list starts at its installation. FakeBackend writes into
 * locals of the test, so the results stay readable after ownership of the backend has moved into
 * the system.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

struct FakeBackend final : HapticsBackend {
  explicit FakeBackend(std::vector<HapticImpact>& played, int& updates)
      : played(played), updates(updates) {}
  const char* Name() const override { return "fake"; }
  void Play(HapticImpact kind) override { played.push_back(kind); }
  void Update() override { ++updates; }
  std::vector<HapticImpact>& played;
  int& updates;
};

TEST(Haptics, RecordsEveryImpactAndHandsItToTheBackendOnceInstalled) {
  Scene scene;
  Haptics& haptics = scene.GetSystem<Haptics>();
  scene.Frame(1.0f / 60);
  haptics.Play(HapticImpact::Light);  // no backend: recorded, felt nowhere

  std::vector<HapticImpact> played;
  int updates = 0;
  haptics.SetBackend(std::make_unique<FakeBackend>(played, updates));
  scene.Frame(1.0f / 60);
  haptics.Play(HapticImpact::Medium);
  haptics.Play(HapticImpact::Light);
  scene.Frame(1.0f / 60);

  ASSERT_EQ(haptics.records().size(), 3u);
  // One Frame call precedes the first impact and two precede the others, hence frames 1 and 2.
  EXPECT_EQ(haptics.records()[0].frame, 1);
  EXPECT_EQ(haptics.records()[1].frame, 2);
  EXPECT_NEAR(haptics.records()[1].time, 2.0 / 60, 1e-6);
  EXPECT_EQ(haptics.CountOf(HapticImpact::Light), 2);
  EXPECT_EQ(haptics.CountOf(HapticImpact::Medium), 1);
  EXPECT_EQ(played, (std::vector<HapticImpact>{HapticImpact::Medium, HapticImpact::Light}));
  // Two frames ran after SetBackend.
  EXPECT_EQ(updates, 2) << "the backend is updated once per frame";

  haptics.ClearRecords();
  EXPECT_TRUE(haptics.records().empty());
  EXPECT_STREQ(HapticImpactName(HapticImpact::Medium), "Medium");
}

}  // namespace
