/*
 * Logs each impact request with its frame and unscaled time, then passes it to the backend if one
 * is set. OnRender gives that backend its regular update.
 */
#include "engine/platform/Haptics.h"

#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

const char* HapticImpactName(HapticImpact kind) {
  switch (kind) {
    case HapticImpact::Light:
      return "Light";
    case HapticImpact::Medium:
      return "Medium";
  }
  return "?";
}

Haptics::Haptics(Scene& scene) : scene_(scene) {}

Haptics::~Haptics() = default;

void Haptics::Play(HapticImpact kind) {
  const FrameTime& time = scene_.time();
  // Trimming waits for 2048 records and then drops the oldest 1024, so the remaining ones are
  // shifted once per 1024 requests instead of on every call.
  if (records_.size() >= 2 * MAX_RECORDS)
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(MAX_RECORDS));
  records_.push_back({kind, time.frameCount, time.unscaledTime});
  if (backend_) backend_->Play(kind);
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) { backend_ = std::move(backend); }

int Haptics::CountOf(HapticImpact kind) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [kind](const HapticRecord& r) { return r.kind == kind; }));
}

void Haptics::OnRender() {
  if (backend_) backend_->Update();
}

}  // namespace engine
