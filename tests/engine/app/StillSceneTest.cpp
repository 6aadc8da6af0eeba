#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/app/FramePacer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace engine;

namespace {

struct CountingBackend final : RenderBackend {
  std::vector<double> drawnAt;  // simulated time of each frame drawn
  double* clock = nullptr;
  void Render(const RenderFrame&, RenderStats&) override { drawnAt.push_back(*clock); }
  int DrawnBetween(double a, double b) const {
    return static_cast<int>(std::count_if(drawnAt.begin(), drawnAt.end(), [&](double t) { return t >= a && t < b; }));
  }
};

// Frame durations from the simulated clock of the loop below.
struct SimulatedClock final : FrameClock {
  double* now = nullptr;
  double last = 0;
  float NextDelta() override {
    float d = static_cast<float>(std::min(*now - last, 0.1));
    last = *now;
    return d;
  }
};

// Waits four seconds, then moves an object once.
struct LateMove final : Component {
  GameObject* target = nullptr;
  double movedAt = -1;
  void Start() override { StartCoroutine(Run()); }
  Routine Run() {
    co_await WaitSeconds(4);
    target->transform().SetPosition({2, 0, 2});
    movedAt = Time::time();
  }
};

// Turns its object in Update while `spinning` (no tween: only the picture shows it).
struct Spinner final : Component {
  bool spinning = false;
  void Update() override {
    if (spinning) transform().SetEulerAngles(transform().eulerAngles() + Vec3{0, 1, 0});
  }
};

// The window's loop without a window: a scene whose render phase draws only changed
// pictures into a counting backend, stepped when the pacer says, on a simulated clock.
class StillSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = std::make_unique<Scene>();
    GameObject* cam = scene_->CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 15, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    cam->AddComponent<Camera>();
    scene_->CreateGameObject("Light")->AddComponent<Light>();
    scene_->CreateGameObject("Floor")->AddComponent<PlaneCollider>();
    auto cube = Mesh::Create(Primitives::Box({1, 1, 1}, Color::White()));
    box_ = Add(cube, {0, 3, 0});
    box_->AddComponent<BoxCollider>();
    box_->AddComponent<Rigidbody>();  // falls, bounces, sleeps
    moved_ = Add(cube, {-3, 0.5f, 0});
    DOMove(moved_->transform(), {-3, 0.5f, 3}, 1.0f);
    spinner_ = Add(cube, {3, 0.5f, 0})->AddComponent<Spinner>();
    late_ = scene_->CreateGameObject("LateMove")->AddComponent<LateMove>();
    late_->target = moved_;
    backend_.clock = &now_;
    RenderWorld& world = scene_->GetSystem<RenderWorld>();
    world.SetBackend(&backend_);
    world.SetDrawOnlyChanges(true);
    clock_.now = &now_;
    loop_ = std::make_unique<FrameLoop>(*scene_, clock_);
  }
  GameObject* Add(const std::shared_ptr<const Mesh>& mesh, Vec3 at) {
    GameObject* o = scene_->CreateGameObject("Cube");
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>();
    return o;
  }
  // Runs the paced loop until `until` (each frame takes a millisecond); returns the frames.
  int RunUntil(double until) {
    int frames = 0;
    while (now_ < until) {
      double start = now_;
      loop_->Step();
      now_ += 0.001;
      pacer_.FrameDone(start, scene_->GetSystem<RenderWorld>().lastFrameDrawn(), loop_->SecondsUntilNeeded());
      ++frames;
      now_ = std::max(now_, pacer_.nextFrameAt());
    }
    return frames;
  }

  std::unique_ptr<Scene> scene_;
  double now_ = 0;
  SimulatedClock clock_;
  CountingBackend backend_;
  FramePacer pacer_;
  std::unique_ptr<FrameLoop> loop_;
  GameObject *box_ = nullptr, *moved_ = nullptr;
  Spinner* spinner_ = nullptr;
  LateMove* late_ = nullptr;
};

TEST_F(StillSceneTest, AStillSceneDrawsNothingAndStepsAtTheIdlePace) {
  // The tween and the falling box draw at the frame rate; the box sleeps within 3 s.
  RunUntil(3.5);
  EXPECT_GT(backend_.DrawnBetween(0, 1), 50);
  EXPECT_FALSE(scene_->SystemsMoving()) << "the box went to sleep";
  // The late move comes on time and is drawn once.
  int framesWhileWaiting = RunUntil(20);
  ASSERT_GE(late_->movedAt, 4.0);
  EXPECT_LT(late_->movedAt, 4.0 + 1.0 / 60 + 1e-6) << "the routine's timer woke the loop";
  EXPECT_EQ(backend_.DrawnBetween(3.5, 20), 1) << "only the late move changed the picture";
  EXPECT_TRUE(pacer_.idle());
  // 16.5 s at 60 Hz would be 990 frames; idle it is about 12 a second.
  EXPECT_LT(framesWhileWaiting, 16.5 / FramePacer::IDLE_INTERVAL + 2 * 60 * FramePacer::SETTLE_TIME);
}

TEST_F(StillSceneTest, WhatChangesOnlyInUpdateKeepsTheFrameRate) {
  RunUntil(6);
  ASSERT_TRUE(pacer_.idle());
  spinner_->spinning = true;
  RunUntil(6.1);  // the next idle step sees the change, then every frame does
  int frames = RunUntil(8);
  EXPECT_NEAR(frames, 1.9 * 60, 2);
  EXPECT_NEAR(backend_.DrawnBetween(6.1, 8), 1.9 * 60, 2);
  spinner_->spinning = false;
  RunUntil(9);
  EXPECT_LE(backend_.DrawnBetween(8.05, 9), 0);
}

TEST_F(StillSceneTest, RedrawDrawsTheSamePictureOnceMore) {
  RunUntil(6);
  size_t before = backend_.drawnAt.size();
  scene_->GetSystem<RenderWorld>().Redraw();
  RunUntil(7);
  EXPECT_EQ(backend_.drawnAt.size(), before + 1);
}

}  // namespace
