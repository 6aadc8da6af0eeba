#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <string>
#include <vector>

namespace audio_ui_test {

// A silent clip of `seconds` at 1000 frames per second (lengths are exact in ms).
inline engine::AudioClip SilentClip(double seconds) {
  engine::AudioClip clip;
  clip.sampleRate = 1000;
  clip.channels = 1;
  clip.samples.assign(static_cast<size_t>(std::lround(seconds * 1000)), 0);
  return clip;
}

// Frames of 1/60 s until `seconds` have passed, the way the game sums them.
inline int FramesFor(double seconds) {
  float sum = 0;
  int frames = 0;
  while (sum + 1e-5f < static_cast<float>(seconds)) {
    sum += engine::FrameTime::kFixedDeltaTime;
    ++frames;
  }
  return frames;
}

// A headless world with the scene's audio engine and haptics at hand.
struct AudioWorld {
  explicit AudioWorld(uint64_t seed = 1) : world(seed) {}

  engine::AudioEngine& audio() { return world.scene().GetSystem<engine::AudioEngine>(); }
  engine::Haptics& haptics() { return world.scene().GetSystem<engine::Haptics>(); }
  void SetPref(const char* key, int value) { world.prefs().SetInt(key, value); }
  void Step(int frames = 1) { world.StepFrames(frames); }

  testing_support::HeadlessWorld world;
};

}  // namespace audio_ui_test
