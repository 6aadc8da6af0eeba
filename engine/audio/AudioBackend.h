#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

// Identifies one play request of the audio engine; 0 means "no voice".
using AudioVoiceId = uint32_t;

// Where the audio engine's voices become sound. The engine keeps the timeline itself
// (delays, pause, when a voice ends) and tells the backend only what to start and stop,
// so the headless game and the real one make the same decisions; a backend without a
// device simply makes no sound.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Starts `clip` for voice `id` at `gain` (0..1, before the master volume) and `pitch`
  // (> 0). While the backend is paused the voice is set up and waits for the resume.
  virtual void Start(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                     bool loop) = 0;
  // Unknown or finished ids are ignored.
  virtual void Stop(AudioVoiceId id) = 0;
  virtual void StopAll() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  // Once per frame, to reclaim voices that finished by themselves.
  virtual void Update() {}
  // The clip table is about to be replaced: forget anything cached per clip.
  virtual void ReleaseClips() {}
};

}  // namespace engine
