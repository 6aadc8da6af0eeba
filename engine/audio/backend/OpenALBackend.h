#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>

namespace engine {

// Sound through OpenAL Soft: one buffer per clip (made on first play, kept until the clip
// table is replaced), a fixed pool of sources, and when every source is busy the oldest
// voice is cut for the new one. Sounds are flat (listener-relative, no distance falloff).
// Pitch is AL_PITCH, volume AL_GAIN, the master volume the listener's gain.
//
// A loopback backend (ALC_SOFT_loopback) mixes into memory on demand instead of a device,
// so tests can check that a played clip really comes out.
class OpenALBackend final : public AudioBackend {
 public:
  static constexpr int MAX_SOURCES = 24;

  // The default output device; null (logged as a warning) when none opens. Unless the
  // log's console output is on, the sound libraries' own messages are silenced first.
  static std::unique_ptr<OpenALBackend> OpenDevice();
  // A loopback device rendering 16-bit stereo at `sampleRate`; null when the extension
  // or the format is not available.
  static std::unique_ptr<OpenALBackend> OpenLoopback(int sampleRate = 44100);

  ~OpenALBackend() override;
  OpenALBackend(const OpenALBackend&) = delete;
  OpenALBackend& operator=(const OpenALBackend&) = delete;

  const char* Name() const override;
  void Start(AudioVoiceId id, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
             bool loop) override;
  void Stop(AudioVoiceId id) override;
  void StopAll() override;
  void SetPaused(bool paused) override;
  void SetMasterVolume(float volume) override;
  void Update() override;
  void ReleaseClips() override;

  bool isLoopback() const;
  // Loopback only: mixes the next `frames` stereo frames into `out` (2 * frames values).
  bool Render(int16_t* out, int frames);
  // Sources the pool has (fewer than MAX_SOURCES if the device refused some).
  int sourceCount() const;
  // Sources currently given to a voice.
  int busySources() const;
  // Clips with a buffer on the device.
  int bufferCount() const;

 private:
  struct Impl;
  explicit OpenALBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
