#pragma once

#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Plays the game's named sound effects. Every effect is a short-lived, unnamed scene
// object under the "sfx" parent, carrying an sfxCtrl that plays its clip once (or in a
// loop) and removes the object when its time is up. The clips are the scene audio
// engine's table, loaded by Init when the game scene starts.
//
// One instance for the process, created on first use. The objects it refers to belong
// to the scene that was current at Init, so it holds them by weak reference: a new
// scene simply starts over at its own Init.
//
// The "sound" setting is read at each request; with sound off nothing is created and the
// variants that return the effect return null. Effects already playing keep playing.
class AudioSystem {
 public:
  static AudioSystem* instance();

  // Loads the clip table of the current scene and creates a fresh "sfx" parent at the
  // world origin with an empty list of live effects.
  static void Init();

  // One-shot effect at pitch 1, started at its first frame.
  static void playEffect(const std::string& sound, float volume);
  // One-shot effect started `delay` seconds after its first frame, at a random pitch in
  // [0.8, 1.0] when `randomPitch`.
  static engine::GameObject* playEffectWithDelay(const std::string& sound, float volume,
                                                 float delay, bool randomPitch);
  // One-shot effect at a fixed pitch, after `delay` seconds.
  static engine::GameObject* playEffectWithPitch(const std::string& sound, float volume,
                                                 float delay, float pitch);
  // Looping effect: it lives until its owner destroys the returned object.
  static engine::GameObject* playEffectLoop(const std::string& sound, float volume);
  static void PlayOneShotEffect(const std::string& sound);
  // Takes an effect off the list of live effects (it does not destroy it).
  static void RemoveEffect(engine::GameObject* GO);

  // The parent "sfx" of this scene's effects; null before Init.
  engine::Ref<engine::GameObject> sfxGo;
  // The live effects, in request order.
  std::vector<engine::Ref<engine::GameObject>> sfxs;

 private:
  AudioSystem() = default;

  struct Request {
    float volume = 1;
    bool loop = false;
    float delay = 0;
    float pitch = 1;
    bool randomPitch = false;
  };
  static engine::GameObject* CreateEffect(const std::string& sound, const Request& request);
};
