#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/SceneSystem.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Scene;

// What happened to one play request, kept for tests and debugging. Frames and times are
// the scene's frame count and unscaled time; -1 means "not (yet)".
struct AudioPlayRecord {
  AudioVoiceId id = 0;  // 0 when nothing was played (missing clip)
  std::string name;
  float volume = 1;
  float pitch = 1;
  float delay = 0;
  bool loop = false;
  bool missing = false;  // no clip of that name: nothing played
  int requestFrame = 0;
  double requestTime = 0;
  int startFrame = -1;
  double startTime = -1;
  int endFrame = -1;     // finished by itself or stopped
  bool stopped = false;  // ended by Stop / StopAll before it finished
};

// The scene's sound service: a table of named clips and the voices playing them.
//
// `Play` starts a clip by name, at once or after a delay, at a volume and pitch, once or
// looping. Time runs on the scene's unscaled clock in whole frames: a delayed voice starts
// on the first frame at which its delay has passed, and a voice ends on the first frame at
// which its clip (length / pitch) has played out. The global pause (used while an ad covers
// the game) holds every voice, delays included, where it is; new voices wait for the
// resume. Every request is recorded; nothing needs a sound device: the backend, if any,
// only makes the decisions audible. Get it with `scene.GetSystem<AudioEngine>()`.
class AudioEngine final : public SceneSystem {
 public:
  explicit AudioEngine(Scene& scene);
  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // ----- clips
  // Replaces the clip table with every ".wav" file of `soundsDir`, keyed by file name
  // without extension (case-sensitive). Files that do not decode are logged and skipped.
  // Returns the number of clips loaded.
  int Init(const std::filesystem::path& soundsDir);
  // The same with the "Sounds" folder of the game's assets folder.
  int InitFromAssets();
  // Adds or replaces one clip (generated sounds, tests).
  void AddClip(std::string name, AudioClip clip);
  const AudioClip* FindClip(std::string_view name) const;
  bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
  size_t clipCount() const { return clips_.size(); }
  // Sorted, for stable listings.
  std::vector<std::string> ClipNames() const;

  // ----- voices
  // Plays the clip `name`. `volume` is clamped to 0..1, `pitch` to MIN_PITCH..MAX_PITCH,
  // `delay` in seconds (<= 0: now). A looping voice plays until stopped. Returns the
  // voice id, or 0 when there is no clip of that name (logged once per name).
  AudioVoiceId Play(std::string_view name, float volume = 1, float pitch = 1, float delay = 0,
                    bool loop = false);
  void Stop(AudioVoiceId id);
  void StopAll();
  // True from the request until the voice has played out or been stopped (also while it
  // waits for its delay or is held by the pause).
  bool IsPlaying(AudioVoiceId id) const;
  // True once the voice has passed its delay and not yet ended.
  bool HasStarted(AudioVoiceId id) const;
  size_t voiceCount() const { return voices_.size(); }

  // ----- global state
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  // ----- backends (none by default: silent, everything still recorded)
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend* backend() const { return backend_.get(); }
  // Plays through OpenAL Soft's default device. False (and silent) when no device opens.
  // Defined in twinfall_engine_audio_al: only programs that link it can call it.
  bool UseOpenAL();

  // ----- record of the requests, in request order: the latest MAX_RECORDS at least
  // (older ones are let go in batches, so a long session does not grow without end)
  static constexpr size_t MAX_RECORDS = 4096;
  const std::vector<AudioPlayRecord>& records() const { return records_; }
  // Records of requests for `name`.
  std::vector<AudioPlayRecord> RecordsOf(std::string_view name) const;
  void ClearRecords();

  void OnRender() override;
  // A delayed voice waits to start (it starts in the first frame after its delay).
  bool IsMoving() const override;

  static constexpr float MIN_PITCH = 0.05f;
  static constexpr float MAX_PITCH = 4.0f;

 private:
  struct Voice {
    AudioVoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool started = false;
    double delayLeft = 0;  // seconds of unpaused time before it starts
    double position = 0;   // seconds of clip played (at pitch 1)
    int touchedFrame = 0;  // frame of the last change; that frame's time is not counted
    size_t record = 0;     // number of its record since the start, or NO_RECORD once cleared
  };
  static constexpr size_t NO_RECORD = static_cast<size_t>(-1);

  void StartVoice(Voice& voice);
  void EndVoice(Voice& voice, bool stopped);
  AudioPlayRecord* RecordOf(const Voice& voice);
  void AddRecord(AudioPlayRecord record);
  const Voice* FindVoice(AudioVoiceId id) const;

  Scene& scene_;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
  std::unordered_set<std::string> reportedMissing_;
  std::vector<Voice> voices_;
  std::vector<AudioPlayRecord> records_;
  size_t droppedRecords_ = 0;  // records let go before records_[0]
  std::unique_ptr<AudioBackend> backend_;
  AudioVoiceId nextId_ = 1;
  bool paused_ = false;
  float masterVolume_ = 1;
};

}  // namespace engine
