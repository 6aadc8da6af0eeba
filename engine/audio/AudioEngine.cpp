/*
 * Runs a timeline of sound voices on the scene's unscaled frame time and keeps a log of play
 * requests. Play finds the clip, adds a record and then a voice; OnRender counts down delays,
 * advances positions and removes voices that have played out. StartVoice and EndVoice write the
 * record and tell the backend, so both follow the same decisions. A voice refers to its record by
 * a running number, which stays right when old records are dropped. The backend may be null, and
 * voices then advance just the same.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/assets/AssetPaths.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {

namespace {

// Frame times are float sums: a delay of 0.3 s must start on frame 18, not 19.
constexpr double kTimeEpsilon = 1e-5;

// Lowercases the extension first, so "A.WAV" counts too. The lambda takes an unsigned char because
// std::tolower is undefined for most negative values.
bool HasWavExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".wav";
}

}  // namespace

AudioEngine::AudioEngine(Scene& scene) : scene_(scene) {}

AudioEngine::~AudioEngine() {
  // The backend may hold the clips' buffers: let it go before the clips.
  if (backend_) backend_->StopAll();
  backend_.reset();
}

// ------------------------------------------------------------------ clips

int AudioEngine::Init(const std::filesystem::path& soundsDir) {
  // Voices end before the table goes, so their records are closed and the backend has been told to
  // stop them before it drops what it cached per clip.
  StopAll();
  if (backend_) backend_->ReleaseClips();
  clips_.clear();
  reportedMissing_.clear();

  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(soundsDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && HasWavExtension(it->path())) files.push_back(it->path());
  }
  // The old table is already cleared here, so an unreadable folder leaves the engine without
  // clips.
  if (ec) {
    Log::Error("Audio: cannot read sound folder " + soundsDir.string());
    return 0;
  }
  // Sorted, so that a duplicate name always keeps the same file.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    AudioClip clip;
    std::string error;
    if (!WavDecoder::LoadFile(file, clip, error)) {
      Log::Error("Audio: cannot load " + file.filename().string() + ": " + error);
      continue;
    }
    // With Hit.WAV and Hit.wav in one folder, both clips are named Hit; uppercase sorts first, so
    // Hit.WAV stays and the other is reported.
    if (clips_.count(clip.name)) {
      Log::Error("Audio: duplicate sound name " + clip.name);
      continue;
    }
    // The key is copied out first, since moving the clip within the same call could empty its name
    // before it is read.
    std::string name = clip.name;
    clips_.emplace(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
  }
  return static_cast<int>(clips_.size());
}

int AudioEngine::InitFromAssets() {
  const AssetPaths assets = AssetPaths::Discover();
  std::filesystem::path dir;
  std::string error;
  // On failure Init is not reached, so the current clips and voices stay as they are.
  if (!assets.Resolve("Sounds", dir, error)) {
    Log::Error("Audio: " + error);
    return 0;
  }
  return Init(dir);
}

// Voices already playing a replaced clip keep the old one alive through their shared pointer;
// later requests get the new one.
void AudioEngine::AddClip(std::string name, AudioClip clip) {
  clip.name = name;
  reportedMissing_.erase(name);
  clips_[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

// The pointer is borrowed: Init, or AddClip with the same name, can free the clip behind it.
const AudioClip* AudioEngine::FindClip(std::string_view name) const {
  auto it = clips_.find(std::string(name));
  return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioEngine::ClipNames() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& entry : clips_) names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

// ------------------------------------------------------------------ voices

AudioVoiceId AudioEngine::Play(std::string_view name, float volume, float pitch, float delay, bool loop) {
  const FrameTime& time = scene_.time();
  AudioPlayRecord record;
  record.name = std::string(name);
  // The record keeps the values as asked for, while the voice gets clamped ones: volume 1.5 is
  // logged as 1.5 and played at 1.
  record.volume = volume;
  record.pitch = pitch;
  record.delay = delay;
  record.loop = loop;
  record.requestFrame = time.frameCount;
  record.requestTime = time.unscaledTime;

  auto it = clips_.find(record.name);
  if (it == clips_.end()) {
    if (reportedMissing_.insert(record.name).second)
      Log::Error("Audio: no sound clip named \"" + record.name + "\"");
    record.missing = true;
    AddRecord(std::move(record));
    return 0;
  }

  Voice voice;
  voice.id = nextId_++;
  voice.clip = it->second;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  voice.pitch = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
  voice.loop = loop;
  voice.delayLeft = delay > 0 ? delay : 0.0;
  voice.touchedFrame = time.frameCount;
  // The number is taken before AddRecord, which may drop old entries without changing this sum.
  // With 8192 records and none dropped yet it is 8192; AddRecord then drops 4096 and stores the
  // new record at index 4096, where 8192 - 4096 finds it.
  voice.record = droppedRecords_ + records_.size();
  record.id = voice.id;
  AddRecord(std::move(record));
  // Must follow AddRecord, or StartVoice would find no record to put the start frame in.
  if (voice.delayLeft <= 0) StartVoice(voice);
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void AudioEngine::StartVoice(Voice& voice) {
  voice.started = true;
  voice.touchedFrame = scene_.time().frameCount;
  if (AudioPlayRecord* record = RecordOf(voice)) {
    record->startFrame = scene_.time().frameCount;
    record->startTime = scene_.time().unscaledTime;
  }
  if (backend_) backend_->Start(voice.id, voice.clip, voice.volume, voice.pitch, voice.loop);
}

// Closes the record and stops the sound but leaves the voice in voices_; the caller removes it. A
// voice still in its delay was never handed to the backend, so there is nothing to stop there.
void AudioEngine::EndVoice(Voice& voice, bool stopped) {
  if (AudioPlayRecord* record = RecordOf(voice)) {
    record->endFrame = scene_.time().frameCount;
    record->stopped = stopped;
  }
  if (backend_ && voice.started) backend_->Stop(voice.id);
}

void AudioEngine::Stop(AudioVoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  EndVoice(*it, true);
  voices_.erase(it);
}

void AudioEngine::StopAll() {
  for (Voice& voice : voices_) EndVoice(voice, true);
  voices_.clear();
}

bool AudioEngine::IsPlaying(AudioVoiceId id) const { return FindVoice(id) != nullptr; }

bool AudioEngine::HasStarted(AudioVoiceId id) const {
  const Voice* voice = FindVoice(id);
  return voice != nullptr && voice->started;
}

const AudioEngine::Voice* AudioEngine::FindVoice(AudioVoiceId id) const {
  if (id == 0) return nullptr;
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// Gives null once the record has been dropped or cleared, so callers must check. The pointer is
// good until records_ next changes.
AudioPlayRecord* AudioEngine::RecordOf(const Voice& voice) {
  if (voice.record == NO_RECORD || voice.record < droppedRecords_) return nullptr;
  size_t i = voice.record - droppedRecords_;
  return i < records_.size() ? &records_[i] : nullptr;
}

void AudioEngine::AddRecord(AudioPlayRecord record) {
  // Every sound of a session was kept before, some 100 bytes each: tens of
  // megabytes over a few hundred levels. The oldest half goes once the list is full.
  if (records_.size() >= 2 * MAX_RECORDS) {
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(MAX_RECORDS));
    droppedRecords_ += MAX_RECORDS;
  }
  records_.push_back(std::move(record));
}

// ------------------------------------------------------------------ frame

bool AudioEngine::IsMoving() const {
  // Voices already playing do not count, and under a pause no delay runs down, so the answer is
  // then false.
  return !paused_ && std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.started; });
}

void AudioEngine::OnRender() {
  const FrameTime& time = scene_.time();
  if (!paused_) {
    const double dt = time.unscaledDeltaTime;
    for (Voice& voice : voices_) {
      // A voice requested or started during this frame has not lived through it yet.
      if (voice.touchedFrame == time.frameCount) continue;
      if (!voice.started) {
        voice.delayLeft -= dt;
        // Time past the delay is not carried into the clip: with 0.1 s frames, a 0.25 s delay ends
        // on the third counted frame and playback begins at position 0.
        if (voice.delayLeft <= kTimeEpsilon) StartVoice(voice);
        continue;
      }
      // Measured in clip seconds, so at pitch 2 a 1 s clip is done after 0.5 s of frame time.
      voice.position += dt * voice.pitch;
    }
    // EndVoice runs inside the test because the voice is gone afterwards. Looping voices stay
    // whatever their position.
    std::erase_if(voices_, [this](Voice& voice) {
      if (!voice.started || voice.loop) return false;
      if (voice.position + kTimeEpsilon < voice.clip->length()) return false;
      EndVoice(voice, false);
      return true;
    });
  }
  if (backend_) backend_->Update();
}

// ------------------------------------------------------------------ global state

void AudioEngine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (backend_) backend_->SetPaused(paused);
}

void AudioEngine::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (backend_) backend_->SetMasterVolume(masterVolume_);
}

void AudioEngine::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (backend_) backend_->StopAll();
  backend_ = std::move(backend);
  if (!backend_) return;
  backend_->SetMasterVolume(masterVolume_);
  // A new backend is expected to begin unpaused, so just the paused state is passed on.
  if (paused_) backend_->SetPaused(true);
}

std::vector<AudioPlayRecord> AudioEngine::RecordsOf(std::string_view name) const {
  std::vector<AudioPlayRecord> out;
  for (const auto& r : records_)
    if (r.name == name) out.push_back(r);
  return out;
}

void AudioEngine::ClearRecords() {
  // Counting the cleared records as dropped keeps the numbering running, so later voices get
  // numbers that match their new records.
  droppedRecords_ += records_.size();
  records_.clear();
  for (Voice& voice : voices_) voice.record = NO_RECORD;
}

}  // namespace engine
