#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

#include <string>

// One live sound effect (see AudioSystem). At its first frame it starts its clip through
// the scene's audio engine; a non-looping effect then ages by the frame time and is
// destroyed once it has lived twice its clip's length (the delay counts toward that, so
// a delay longer than the lifetime is never heard). Destroying the object stops its
// voice, which is how the owner of a looping effect ends it. An effect whose name has no
// clip is destroyed at its first frame without a sound.
class sfxCtrl : public engine::Component {
 public:
  // Name of the clip to play; empty when the name had no clip.
  std::string sfx;
  // Lifetime: twice the clip's length, set at the first frame.
  float totalTime = 0;
  // Time lived since the first frame.
  float curTime = 0;
  float volume = 1;
  // Never ages, never ends by itself.
  bool loop = false;
  // Seconds from the first frame to the start of the clip; 0 for at once.
  float delay = 0;
  // Pick a pitch in [0.8, 1.0] at the first frame instead of `pitch`.
  bool randomPitch = false;
  float pitch = 1;

  // The audio engine's voice, 0 before the first frame or without a clip.
  engine::AudioVoiceId voice() const { return voice_; }
  // The pitch the clip was started at (after the random pick).
  float playedPitch() const { return playedPitch_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static constexpr float RANDOM_PITCH_MIN = 0.8f;
  static constexpr float RANDOM_PITCH_MAX = 1.0f;

 private:
  void Expire();

  engine::AudioVoiceId voice_ = 0;
  float playedPitch_ = 1;
  int firstFrame_ = -1;
};
