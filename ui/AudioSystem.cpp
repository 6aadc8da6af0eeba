/*
 * Each play function only fills in a Request; CreateEffect then makes the checks, builds the scene
 * object with its sfxCtrl and appends it to sfxs. Init comes first in a scene: it loads the table
 * that clip names are checked against and makes the parent that effects hang under. The shared
 * instance holds that parent and the list, while the sound setting and the current scene are
 * looked up anew for each effect.
 */
#include "ui/AudioSystem.h"

#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ui/sfxCtrl.h"

#include <algorithm>

AudioSystem* AudioSystem::instance() {
  static AudioSystem system;
  return &system;
}

// Without a current scene this returns early and leaves the previous parent and list as they were.
// Clearing the list drops references only; it destroys no effect.
void AudioSystem::Init() {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) {
    engine::Log::Error("AudioSystem: no scene to play sounds in");
    return;
  }
  scene->GetSystem<engine::AudioEngine>().InitFromAssets();
  AudioSystem* self = instance();
  engine::GameObject* parent = scene->CreateGameObject("sfx");
  parent->transform().SetPosition(engine::Vec3{});
  self->sfxGo = parent;
  self->sfxs.clear();
}

void AudioSystem::playEffect(const std::string& sound, float volume) {
  Request request;
  request.volume = volume;
  CreateEffect(sound, request);
}

engine::GameObject* AudioSystem::playEffectWithDelay(const std::string& sound, float volume,
                                                     float delay, bool randomPitch) {
  Request request;
  request.volume = volume;
  request.delay = delay;
  request.randomPitch = randomPitch;
  return CreateEffect(sound, request);
}

engine::GameObject* AudioSystem::playEffectWithPitch(const std::string& sound, float volume,
                                                     float delay, float pitch) {
  Request request;
  request.volume = volume;
  request.delay = delay;
  request.pitch = pitch;
  return CreateEffect(sound, request);
}

engine::GameObject* AudioSystem::playEffectLoop(const std::string& sound, float volume) {
  Request request;
  request.volume = volume;
  request.loop = true;
  return CreateEffect(sound, request);
}

void AudioSystem::PlayOneShotEffect(const std::string& sound) { playEffect(sound, 1); }

// The same pass drops entries whose object is already gone, so calling this with null just tidies
// the list. The order of the remaining effects is kept.
void AudioSystem::RemoveEffect(engine::GameObject* GO) {
  std::erase_if(instance()->sfxs, [GO](const engine::Ref<engine::GameObject>& live) {
    engine::GameObject* object = live.get();
    return object == nullptr || object == GO;
  });
}

engine::GameObject* AudioSystem::CreateEffect(const std::string& sound, const Request& request) {
  // Read at every request, so that a change of the setting applies at once.
  if (!GameData::GetIsSound()) return nullptr;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  AudioSystem* self = instance();

  // A parent left over from another scene (or none, before Init) would tie the effect to
  // objects this scene does not own: such effects live at the root instead.
  engine::GameObject* parent = self->sfxGo.get();
  if (parent && &parent->scene() != scene) parent = nullptr;

  engine::GameObject* effect = scene->CreateGameObject("", parent ? &parent->transform() : nullptr);
  effect->transform().SetPosition(engine::Vec3{});
  // The controller reads its fields at its first frame (Start), not when it is added.
  auto* ctrl = effect->AddComponent<sfxCtrl>();
  const engine::AudioEngine& audio = scene->GetSystem<engine::AudioEngine>();
  // An unknown name still produces an object, with an empty clip name, so a non-null result does
  // not tell the caller that the clip exists.
  ctrl->sfx = audio.HasClip(sound) ? sound : std::string();
  ctrl->loop = request.loop;
  ctrl->volume = request.volume;
  ctrl->delay = request.delay;
  ctrl->pitch = request.pitch;
  ctrl->randomPitch = request.randomPitch;
  self->sfxs.emplace_back(effect);
  return effect;
}
