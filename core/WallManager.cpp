/*
 * Projects the screen onto the floor and derives the positions and leans of the four walls from
 * it. Measure stores the screen bounds together with the display size they belong to, and
 * MeasureHud turns the HUD heights into two further limits. BotLimit and TopLimit take whichever
 * of the two leaves less floor. UpdateBoundsObject runs these in order and then moves the walls,
 * so the random positions follow the last measurement.
 */
#include "core/WallManager.h"

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/LevelHelper.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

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
  // Puts the inner faces on the screen's edges: with _screenBounds.x at 5 the wall centres stand
  // at -7.15 and 7.15, their faces at -5 and 5.
  if (!isCheatMode) leftOffset = rightOffset = -2.15f;
  engine::Camera* cam = engine::Camera::main();
  // Returning before measured_ is set makes the next UpdateBoundsObject try again.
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
  // Scales the safe height as if the safe area filled the display's width: 1000 x 2000 on a
  // display 1100 wide gives 2200. A safe area without width falls back to the full height.
  float realHeight = safe.width > 0 ? safe.height * (w / safe.width) : h;
  engine::Log::Info("safeAreaRect: (" + std::to_string(safe.x) + ", " + std::to_string(safe.y) + ", " +
                    std::to_string(safe.width) + ", " + std::to_string(safe.height) + ")");
  engine::Log::Info("realHeight: " + std::to_string(realHeight));
  _screenBoundsSafeArea = cam->ScreenToWorldPoint({w, realHeight, depth});
  engine::Log::Info("screenBoundsSafeArea: " + Str(_screenBoundsSafeArea));
  engine::Log::Info("screenBounds: " + Str(_screenBounds));
  measured_ = true;
  measuredWidth_ = display.width();
  measuredHeight_ = display.height();
}

void WallManager::MeasureHud() {
  // These extremes lose every min and max in TopLimit and BotLimit. Setting them anew each time
  // drops the limit of a panel that has gone.
  hudTopLimit_ = 1e30f;
  hudBotLimit_ = -1e30f;
  GameEvents* events = GameEvents::I();
  engine::Camera* cam = engine::Camera::main();
  if (float strip = events ? events->BottomHudHeight() : 0; cam && strip > 0) {
    // Where the strip's top edge meets the floor; the wall's face leans from there to the camera.
    constexpr float kStripSlack = 0.15f;
    Vec3 eye = cam->transform().position();
    float edge = cam->ScreenToWorldPoint({scene().display().width() * 0.5f, strip, eye.y}).z + kStripSlack;
    float lean = std::atan2(eye.z - edge, eye.y);
    // Along the floor a leaning wall's half thickness grows to 2.15 / cos(lean). With the camera
    // 20 up and the edge 15 out, the cosine is 0.8 and the centre stands 2.69 beyond the edge.
    hudBotLimit_ = edge - WALL_HALF_THICKNESS / std::cos(lean);
  }
  float hud = events ? events->TopHudHeight() : 0;
  if (!cam || hud <= 0) return;
  const auto& display = scene().display();
  // Screen y runs upwards: the bottom strip's height is a row as it stands, while the top panels'
  // height is taken off the display's. 300 of 2400 gives row 2100.
  Vec3 eye = cam->transform().position();
  // Where the panels' lower edge meets the floor; the wall's face leans from there to the camera.
  float row = static_cast<float>(display.height()) - hud;
  // A pile pressing on the wall sinks into it by a few hundredths of a unit.
  constexpr float kContactSlack = 0.15f;
  float edge = cam->ScreenToWorldPoint({display.width() * 0.5f, row, eye.y}).z - kContactSlack;
  float lean = std::atan2(edge - eye.z, eye.y);
  hudTopLimit_ = edge + WALL_HALF_THICKNESS / std::cos(lean);
}

float WallManager::LeanTowardsCamera(float outward) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return 0;
  float height = cam->transform().position().y;
  float distance = std::sqrt(outward * outward + height * height);
  // Nearer than its half thickness a wall has no face through the camera, and asin would leave its
  // range.
  if (height <= 0 || distance <= WALL_HALF_THICKNESS) return 0;
  // The angle of the line from the wall's centre to the camera, less the angle by which the face
  // stands off that line. For 15 out and 20 up that is 36.87 - 4.93, about 31.9 degrees.
  return (std::atan2(outward, height) - std::asin(WALL_HALF_THICKNESS / distance)) * engine::RAD2DEG;
}

bool WallManager::HasNotch() const {
  // Adding 0.5 rounds to the nearest pixel. Any difference in height counts, at the top or at the
  // bottom.
  const auto& d = scene().display();
  return static_cast<int>(d.safeArea().height + 0.5f) != d.height();
}

float WallManager::BotLimit() const {
  if (isCheatMode) return bottomOffset;
  // -_screenBounds.z is the screen's bottom edge. Larger z lies further up, so max picks the limit
  // that takes more floor away.
  return std::max(RatioScale() * 1.4f - _screenBounds.z, hudBotLimit_);
}

float WallManager::TopLimit() const {
  if (isCheatMode) return topOffset;
  float r = RatioScale();
  bool collection = FirebaseRemoteConfigMgr::enableCollection;
  float d;
  // The offset is negative and so pulls the wall down from the screen's top edge: at a ratio of
  // 0.8 with a notch and the collection on, it is -1.3 / 0.8 = -1.625.
  if (HasNotch() && r < 1)
    d = collection ? -1.3f / r : -0.9f;
  else
    d = collection ? -1.1f / r : -0.39999998f;
  return std::min(_screenBounds.z + d, hudTopLimit_);
}

void WallManager::UpdateBoundsObject() {
  const auto& display = scene().display();
  if (!measured_ || display.width() != measuredWidth_ || display.height() != measuredHeight_) Measure();
  // Runs on every call, unlike Measure, since the panels can change height while the display keeps
  // its size.
  MeasureHud();
  engine::Camera* cam = engine::Camera::main();
  Vec3 eye = cam ? cam->transform().position() : Vec3{};
  using engine::Quat;
  if (auto* t = TopBoundary.get()) {
    t->SetPosition({0, 0, TopLimit()});
    t->SetRotation(Quat::AngleAxis(-LeanTowardsCamera(TopLimit() - eye.z), {1, 0, 0}));
  }
  if (auto* t = BotBoundary.get()) {
    t->SetPosition({0, 0, BotLimit()});
    // Above a banner strip the bottom wall leans like the others, so that a tall object
    // against it stays in sight.
    bool strip = !isCheatMode && hudBotLimit_ > RatioScale() * 1.4f - _screenBounds.z;
    t->SetRotation(strip ? Quat::AngleAxis(LeanTowardsCamera(eye.z - BotLimit()), {1, 0, 0}) : Quat::Identity());
  }
  if (auto* t = LeftBoundary.get()) {
    t->SetPosition({LeftLimit(), 0, 0});
    t->SetRotation(Quat::AngleAxis(-LeanTowardsCamera(eye.x - LeftLimit()), {0, 0, 1}));
  }
  if (auto* t = RightBoundary.get()) {
    t->SetPosition({RightLimit(), 0, 0});
    t->SetRotation(Quat::AngleAxis(LeanTowardsCamera(RightLimit() - eye.x), {0, 0, 1}));
  }
}

Vec3 WallManager::RandomPosInBounce(int idx) const {
  // Each further index narrows the range by 0.0013 per side, so index 100 loses 0.13 on the left
  // and on the right.
  float shrink = 0.0013f * static_cast<float>(idx);
  float x = engine::Random::Range(LeftLimit() + 3.25f + shrink, RightLimit() - 3.25f - shrink);
  float z = engine::Random::Range(BotLimit() + 3.2f, TopLimit() - 3.7f);
  return {x, 0, z};
}

Vec3 WallManager::GetRandomPosInBound(int index) const {
  // The x range is fixed and doesn't follow the side walls. Height grows by 0.02 per index, so
  // index 50 starts at y = 3, and z runs from BotLimit() + 5 to TopLimit() - 3.
  float x = engine::Random::Range(-5.0f, 5.0f);
  float y = 2 + static_cast<float>(index) * 0.02f;
  float z = engine::Random::Range(BotLimit() + 8, TopLimit()) - 3;
  return {x, y, z};
}
