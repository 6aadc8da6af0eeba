#include "engine/platform/backend/SdlHaptics.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlHaptics> SdlHaptics::Open() {
  // The game-controller subsystem brings in joysticks and events, never video: the
  // window (if any) is set up elsewhere and the headless build has none.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  return std::unique_ptr<SdlHaptics>(new SdlHaptics());
}

SdlHaptics::~SdlHaptics() {
  CloseController();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHaptics::Rumble SdlHaptics::RumbleFor(HapticImpact kind) {
  switch (kind) {
    case HapticImpact::Medium:
      return {0x6000, 0x9000, 70};
    case HapticImpact::Light:
      break;
  }
  return {0x1800, 0x3800, 35};
}

void SdlHaptics::Play(HapticImpact kind) {
  if (!EnsureController()) return;
  const Rumble rumble = RumbleFor(kind);
  // A refused rumble is not worth a message: the impact is a nicety.
  SDL_GameControllerRumble(controller_, rumble.lowFrequency, rumble.highFrequency,
                           rumble.durationMs);
}

void SdlHaptics::Update() {
  if (controller_) SDL_GameControllerUpdate();
}

bool SdlHaptics::EnsureController() {
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
  CloseController();
  // Picks up controllers plugged in since the last look, also without an event loop.
  SDL_JoystickUpdate();
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* candidate = SDL_GameControllerOpen(i);
    if (!candidate) continue;
    if (SDL_GameControllerHasRumble(candidate)) {
      controller_ = candidate;
      return true;
    }
    SDL_GameControllerClose(candidate);
  }
  return false;
}

void SdlHaptics::CloseController() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
}

}  // namespace engine
