/*
 * Checks the SDL haptics backend against SDL's own subsystem flags and compares its rumble
 * settings for the two impacts. The flags are read before, during and after the life of a scene,
 * so the inner scope must end before the last check.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/platform/backend/SdlHaptics.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

using namespace engine;

namespace {

// No controller is attached on the build machines: the backend must start without a
// window, stay silent and leave SDL as it found it.
TEST(SdlHaptics, StartsOnlyTheControllerSubsystemAndDropsImpactsWithoutAController) {
  // These flags are process-wide: a subsystem left running by an earlier test would fail here.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  {
    Scene scene;
    Haptics& haptics = scene.GetSystem<Haptics>();
    // Skipping returns from the test at once, so the check after the scope does not run either.
    if (!haptics.UseSdl()) GTEST_SKIP() << "SDL's game-controller subsystem is unavailable here";
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    haptics.Play(HapticImpact::Light);
    haptics.Play(HapticImpact::Medium);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(haptics.records().size(), 2u);
    EXPECT_STREQ(haptics.backend()->Name(), "SDL game controller");
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the backend gives the subsystem back";
}

TEST(SdlHaptics, MediumIsStrongerAndLongerThanLight) {
  const SdlHaptics::Rumble light = SdlHaptics::RumbleFor(HapticImpact::Light);
  const SdlHaptics::Rumble medium = SdlHaptics::RumbleFor(HapticImpact::Medium);
  // Testing the sum lets a light impact use only one of the two frequencies.
  EXPECT_GT(light.lowFrequency + light.highFrequency, 0);
  EXPECT_GT(medium.lowFrequency, light.lowFrequency);
  EXPECT_GT(medium.highFrequency, light.highFrequency);
  EXPECT_GT(medium.durationMs, light.durationMs);
  EXPECT_LE(medium.durationMs, 100u) << "an impact, not a buzz";
}

}  // namespace
