#pragma once

#include "engine/scene/SceneSystem.h"

#include <memory>
#include <vector>

namespace engine {

class Scene;

// The impact kinds the game asks for. Light answers taps and small rewards, medium a
// successful match.
enum class HapticImpact { Light, Medium };

const char* HapticImpactName(HapticImpact kind);

// One impact request, kept for tests and debugging.
struct HapticRecord {
  HapticImpact kind = HapticImpact::Light;
  int frame = 0;
  double time = 0;  // unscaled scene time of the request
};

// Where impacts are felt. A backend plays what it can and ignores the rest: a device
// without a rumble motor (or no device at all) is not an error.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual const char* Name() const = 0;
  virtual void Play(HapticImpact kind) = 0;
  // Once per frame, for backends that have to end or poll something.
  virtual void Update() {}
};

// The scene's haptics service. Every request is recorded; the backend, if one is
// installed, makes it felt. Without a backend (headless runs, tests) nothing is felt and
// the records are the whole effect. Get it with `scene.GetSystem<Haptics>()`; the
// window's build installs the game-controller backend (platform/backend/SdlHaptics.h).
class Haptics final : public SceneSystem {
 public:
  explicit Haptics(Scene& scene);
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  void Play(HapticImpact kind);

  void SetBackend(std::unique_ptr<HapticsBackend> backend);
  HapticsBackend* backend() const { return backend_.get(); }
  // Opens the SDL game-controller backend and installs it; false (and nothing changed)
  // when the subsystem cannot start. Defined in twinfall_engine_haptics_sdl: only
  // programs that link it can call it.
  bool UseSdl();

  // The latest MAX_RECORDS requests at least (older ones are let go in batches).
  static constexpr size_t MAX_RECORDS = 1024;
  const std::vector<HapticRecord>& records() const { return records_; }
  // Among the records kept.
  int CountOf(HapticImpact kind) const;
  void ClearRecords() { records_.clear(); }

  void OnRender() override;

 private:
  Scene& scene_;
  std::unique_ptr<HapticsBackend> backend_;
  std::vector<HapticRecord> records_;
};

}  // namespace engine
