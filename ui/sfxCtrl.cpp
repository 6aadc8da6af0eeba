#include "ui/sfxCtrl.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ui/AudioSystem.h"

namespace {

// Frame times are float sums: a lifetime of exactly 60 frames must end on the 60th.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

void sfxCtrl::Start() {
  firstFrame_ = scene().time().frameCount;
  engine::AudioEngine& audio = scene().GetSystem<engine::AudioEngine>();
  // The table may have been rebuilt since the request: look the clip up again.
  const engine::AudioClip* clip = sfx.empty() ? nullptr : audio.FindClip(sfx);
  if (!clip) {
    scene().Destroy(&gameObject());
    return;
  }
  totalTime = static_cast<float>(2.0 * clip->length());
  playedPitch_ = randomPitch ? engine::Random::Range(RANDOM_PITCH_MIN, RANDOM_PITCH_MAX) : pitch;
  voice_ = audio.Play(sfx, volume, playedPitch_, delay > 0 ? delay : 0.0f, loop);
}

void sfxCtrl::Update() {
  // The first frame starts the clip; ageing begins with the frame after it.
  if (loop || scene().time().frameCount == firstFrame_ || gameObject().isDestroyPending()) return;
  // While an ad holds every sound, the effect's clip holds too: it must not age out unheard.
  if (auto* audio = scene().FindSystem<engine::AudioEngine>(); audio && audio->paused()) return;
  curTime += scene().time().deltaTime;
  if (curTime + kTimeEpsilon >= totalTime) Expire();
}

void sfxCtrl::Expire() {
  AudioSystem::RemoveEffect(&gameObject());
  scene().Destroy(&gameObject());
}

void sfxCtrl::OnDestroy() {
  // Also for effects their owner destroyed (looping ones): the list keeps only live ones.
  AudioSystem::RemoveEffect(&gameObject());
  if (voice_ == 0) return;
  if (auto* audio = scene().FindSystem<engine::AudioEngine>()) audio->Stop(voice_);
  voice_ = 0;
}
