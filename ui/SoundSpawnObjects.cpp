/*
 * Runs the pops as a coroutine that walks the clip list and starts each clip in its own voice
 * slot. Play may be called while an earlier cascade is still running: both share `voices_`, so the
 * later one cuts off a clip of the same index.
 */
#include "ui/SoundSpawnObjects.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"

#include <algorithm>
#include <string>

SoundSpawnObjects::SoundSpawnObjects() {
  for (int i = 1; i <= 8; ++i) _audioSources.push_back("spawn_pop_" + std::to_string(i));
}

void SoundSpawnObjects::Play() {
  // Read straight from the preference store: the cascade does not go through the effects.
  if (engine::PlayerPrefs::GetInt("sound", 1) != 1) return;
  // Dropping finished handles here keeps the list from growing with every cascade.
  std::erase_if(cascades_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
  cascades_.push_back(StartCoroutine(Cascade()));
}

bool SoundSpawnObjects::IsPlaying() const {
  return std::any_of(cascades_.begin(), cascades_.end(),
                     [](const engine::RoutineHandle& h) { return h.IsRunning(); });
}

engine::Routine SoundSpawnObjects::Cascade() {
  co_await engine::WaitSeconds(START_DELAY);
  // Index loop: the list may change while the cascade waits.
  for (size_t i = 0; i < _audioSources.size(); ++i) {
    PlaySource(i, engine::Random::Range(PITCH_MIN, PITCH_MAX));
    // The gap comes to 0.175 to 0.21 s, being 0.25 to 0.3 scaled by 0.7.
    co_await engine::WaitSeconds(engine::Random::Range(GAP_MIN, GAP_MAX) * GAP_SCALE);
  }
}

void SoundSpawnObjects::PlaySource(size_t index, float pitch) {
  engine::AudioEngine& audio = scene().GetSystem<engine::AudioEngine>();
  // Slots are added when the clip list has grown; 0 marks a slot with no voice yet.
  if (voices_.size() < _audioSources.size()) voices_.resize(_audioSources.size(), 0);
  if (voices_[index] != 0) audio.Stop(voices_[index]);
  voices_[index] = audio.Play(_audioSources[index], 1, pitch);
}
