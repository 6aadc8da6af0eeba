#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "foundation/MonoSingleton.h"

#include <string>
#include <vector>

// The rapid cascade of pops heard while a level's objects drop into the field. Each
// entry of `_audioSources` acts as one audio source with its own clip: the cascade plays
// them in order, each at a slightly different pitch and a little apart. A source that is
// started again while still sounding restarts, as a real audio source would. Placed in
// the game scene; found through I(), which is null in scenes without it.
class SoundSpawnObjects : public MonoSingleton<SoundSpawnObjects> {
 public:
  SoundSpawnObjects();

  // Clip names of the sources, in playing order.
  std::vector<std::string> _audioSources;

  // Starts the cascade when the "sound" setting is on.
  void Play();
  // A cascade is still going (waiting or playing).
  bool IsPlaying() const;

  static constexpr float START_DELAY = 0.3f;
  static constexpr float PITCH_MIN = 0.9f;
  static constexpr float PITCH_MAX = 1.1f;
  static constexpr float GAP_MIN = 0.25f;
  static constexpr float GAP_MAX = 0.3f;
  static constexpr float GAP_SCALE = 0.7f;

 private:
  engine::Routine Cascade();
  void PlaySource(size_t index, float pitch);

  std::vector<engine::AudioVoiceId> voices_;  // last voice of each source
  std::vector<engine::RoutineHandle> cascades_;
};
