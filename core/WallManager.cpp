#include "core/WallManager.h"

#include "core/GameManager.h"
#include "core/LevelHelper.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

using engine::Vec3;

namespace {
std::string Str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
float RatioScale() {
  GameManager* gm = GameManager::I();
  return gm ? gm->RatioScale() : 1.0f;
}
}  // namespace

void WallManager::Start() {
  if (!measured_) Measure();
}

void WallManager::Measure() {
  if (!isCheatMode) leftOffset = rightOffset = -2.15f;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Log::Error("WallManager: no main camera to measure the field");
    return;
  }
  const auto& display = scene().display();
  float w = static_cast<float>(display.width());
  float h = static_cast<float>(display.height());
  float depth = cam->transform().position().y;
  _screenBounds = cam->ScreenToWorldPoint({LevelHelper::isCheating ? w * 0.85f : w, h, depth});
  engine::Rect safe = display.safeArea();
  float realHeight = safe.width > 0 ? safe.height * (w / safe.width) : h;
  engine::Log::Info("safeAreaRect: (" + std::to_string(safe.x) + ", " + std::to_string(safe.y) + ", " +
                    std::to_string(safe.width) + ", " + std::to_string(safe.height) + ")");
  engine::Log::Info("realHeight: " + std::to_string(realHeight));
  _screenBoundsSafeArea = cam->ScreenToWorldPoint({w, realHeight, depth});
  engine::Log::Info("screenBoundsSafeArea: " + Str(_screenBoundsSafeArea));
  engine::Log::Info("screenBounds: " + Str(_screenBounds));
  measured_ = true;
}

bool WallManager::HasNotch() const {
  const auto& d = scene().display();
  return static_cast<int>(d.safeArea().height + 0.5f) != d.height();
}

float WallManager::BotLimit() const {
  if (isCheatMode) return bottomOffset;
  return RatioScale() * 1.4f - _screenBounds.z;
}

float WallManager::TopLimit() const {
  if (isCheatMode) return topOffset;
  float r = RatioScale();
  bool collection = FirebaseRemoteConfigMgr::enableCollection;
  float d;
  if (HasNotch() && r < 1)
    d = collection ? -1.3f / r : -0.9f;
  else
    d = collection ? -1.1f / r : -0.39999998f;
  return _screenBounds.z + d;
}

void WallManager::UpdateBoundsObject() {
  if (!measured_) Measure();
  if (auto* t = TopBoundary.get()) t->SetPosition({0, 0, TopLimit()});
  if (auto* t = BotBoundary.get()) t->SetPosition({0, 0, BotLimit()});
  if (auto* t = LeftBoundary.get()) t->SetPosition({LeftLimit(), 0, 0});
  if (auto* t = RightBoundary.get()) t->SetPosition({RightLimit(), 0, 0});
}

Vec3 WallManager::RandomPosInBounce(int idx) const {
  float shrink = 0.0013f * static_cast<float>(idx);
  float x = engine::Random::Range(LeftLimit() + 3.25f + shrink, RightLimit() - 3.25f - shrink);
  float z = engine::Random::Range(BotLimit() + 3.2f, TopLimit() - 3.7f);
  return {x, 0, z};
}

Vec3 WallManager::GetRandomPosInBound(int index) const {
  float x = engine::Random::Range(-5.0f, 5.0f);
  float y = 2 + static_cast<float>(index) * 0.02f;
  float z = engine::Random::Range(BotLimit() + 8, TopLimit()) - 3;
  return {x, y, z};
}
