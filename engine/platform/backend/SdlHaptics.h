#pragma once

#include "engine/platform/Haptics.h"

#include <memory>

// SDL's own tag for its controller handle, so that this header needs no SDL include.
struct _SDL_GameController;

namespace engine {

// Impacts as a short rumble of a connected game controller: the desktop stand-in for a
// phone's haptic motor. Light is a brief, faint buzz; medium is longer and stronger.
// With no controller (or one without a motor) an impact is silently dropped. Only the
// game-controller subsystem is started: it must work beside any window (or none).
class SdlHaptics final : public HapticsBackend {
 public:
  // Null when SDL's game-controller subsystem cannot start.
  static std::unique_ptr<SdlHaptics> Open();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  const char* Name() const override { return "SDL game controller"; }
  void Play(HapticImpact kind) override;
  // Lets SDL end a rumble whose time is up even where nobody pumps SDL events.
  void Update() override;
  // A rumble-capable controller is open (looked up again at each impact).
  bool hasController() const { return controller_ != nullptr; }

  struct Rumble {
    unsigned short lowFrequency;
    unsigned short highFrequency;
    unsigned int durationMs;
  };
  static Rumble RumbleFor(HapticImpact kind);

 private:
  SdlHaptics() = default;
  // Keeps the open controller while it stays attached, else opens the first attached
  // controller that can rumble.
  bool EnsureController();
  void CloseController();

  _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
