/*
 * Checks the life of particle systems: playing, looping, pausing, clearing, children, activation,
 * motion and emission limits. Time passes either through frames of the headless world, which also
 * update the render statistics, or through direct Simulate calls where the exact step matters. A
 * system counts as alive while it still has a cycle to finish or particles left, which is what
 * most of the timings probe.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace engine;
using render_test::RenderScene;

namespace {

// A burst of 10 particles living exactly 0.5 s, emitted at the start of a 0.2 s cycle.
class ParticleTest : public ::testing::Test {
 protected:
  RenderScene s;
  ParticleSystem* Make(const char* name = "Burst", Transform* parent = nullptr) {
    // Set up while inactive: an active object plays on awake as soon as it gets the system.
    GameObject* o = s.scene().CreateGameObject(name, parent);
    o->SetActive(false);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 0.2f;
    // The pair is the time within the cycle and the number of particles.
    ps->bursts = {{0, 10}};
    ps->startLifetime = 0.5f;
    o->SetActive(true);
    return ps;
  }
  void Seconds(double t) { s.world.AdvanceSeconds(t); }
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeThenTheSystemIsDead) {
  ParticleSystem* ps = Make();
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  EXPECT_TRUE(ps->IsAlive()) << "about to emit";
  s.world.StepFrames(1);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_EQ(s.render().lastStats().particles, 10);
  // One frame and 0.4 s make about 0.42 s, just short of the lifetime; the 0.15 s that follow pass
  // it.
  Seconds(0.4);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_TRUE(ps->isPlaying());
  Seconds(0.15);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(s.render().lastStats().particles, 0);
}

TEST_F(ParticleTest, LoopingStaysAliveUntilStoppedAndItsParticlesDie) {
  ParticleSystem* ps = Make();
  ps->loop = true;
  ps->Play();
  Seconds(1.0);
  EXPECT_TRUE(ps->IsAlive());
  // Cycles of 0.2 s are shorter than the 0.5 s lifetime, so several bursts overlap.
  EXPECT_GT(ps->particleCount(), 10) << "each cycle bursts again";
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive()) << "its particles still live";
  // Slightly longer than one lifetime, so even a burst fired just before Stop has died.
  Seconds(0.55);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  s.world.StepFrames(1);
  // Clearing takes effect at once, with no frame needed before the checks.
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ALongStepFiresEveryCycleOnce) {
  ParticleSystem* ps = Make();
  ps->loop = true;
  // Long enough that no particle dies within the step, so the count equals the number emitted.
  ps->startLifetime = 10;
  ps->Play();
  ps->Simulate(0.7f);  // cycles starting at 0, 0.2, 0.4 and 0.6
  EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
  ParticleSystem* ps = Make();
  ps->Play();
  Seconds(0.2);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  float age = ps->particles().front().age;
  // Four lifetimes pass, so particles that still aged would be gone.
  Seconds(2.0);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FLOAT_EQ(ps->particles().front().age, age);
  ps->Play();
  Seconds(0.4);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ClearRemovesParticlesButNotPendingEmission) {
  ParticleSystem* ps = Make();
  ps->Play();
  s.world.StepFrames(1);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->IsAlive()) << "its cycle is not over";
  // This completes the 0.2 s cycle. Its burst has already fired, so nothing new appears and the
  // system stops.
  Seconds(0.2);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());
  ParticleSystem* looping = Make("Loop");
  looping->loop = true;
  looping->Play();
  looping->Clear();
  EXPECT_TRUE(looping->IsAlive()) << "still emitting";
}

TEST_F(ParticleTest, ChildrenCountUnlessLeftOut) {
  ParticleSystem* parent = Make("Parent");
  ParticleSystem* child = Make("Child", &parent->transform());
  child->startLifetime = 2;
  parent->Play();
  EXPECT_TRUE(child->isPlaying()) << "Play reaches the children";
  // The parent's particles died after 0.5 s while the child's live for 2 s, so only the argument
  // decides the answer.
  Seconds(1.0);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true));
  parent->Clear(false);
  EXPECT_EQ(child->particleCount(), 10);
  parent->Clear(true);
  EXPECT_EQ(child->particleCount(), 0);
  // An inactive child is stopped and cleared with the others but not played: it could
  // never finish, and a pool waiting for the effect would wait forever.
  parent->Play();
  Seconds(0.05);
  child->gameObject().SetActive(false);
  parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent->IsAlive(true));
  parent->Play();
  EXPECT_FALSE(child->isPlaying());
  EXPECT_TRUE(parent->isPlaying());
}

TEST_F(ParticleTest, OnlyActiveObjectsAreSimulated) {
  ParticleSystem* ps = Make();
  ps->Play();
  s.world.StepFrames(1);
  ps->gameObject().SetActive(false);
  Seconds(1.0);
  EXPECT_EQ(ps->particleCount(), 10) << "frozen while inactive";
  EXPECT_EQ(s.render().lastStats().particleSystems, 0);
  ps->gameObject().SetActive(true);
  // The particles go on from the age at which they were frozen, so they need most of their
  // lifetime again.
  Seconds(0.6);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayOnAwakeStartsCopiesWhenTheyBecomeActive) {
  GameObject* t = s.scene().CreateTemplate("Effect");
  ParticleSystem* tp = t->AddComponent<ParticleSystem>();
  tp->bursts = {{0, 20}};
  // A range of speeds and a spherical shape give each particle a random velocity, which lets the
  // two copies be told apart.
  tp->startSpeed = {1, 5};
  tp->shape = ParticleShape::Sphere;
  ParticleSystem* a = s.scene().Instantiate(*t)->GetComponent<ParticleSystem>();
  ParticleSystem* b = s.scene().Instantiate(*t)->GetComponent<ParticleSystem>();
  EXPECT_FALSE(tp->isPlaying()) << "templates never play";
  EXPECT_TRUE(a->isPlaying());
  s.world.StepFrames(1);
  ASSERT_EQ(a->particleCount(), 20);
  ASSERT_EQ(b->particleCount(), 20);
  EXPECT_NE(a->particles()[0].velocity, b->particles()[0].velocity) << "copies draw their own randomness";
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndDrag) {
  ParticleSystem* ps = Make();
  ps->gameObject().transform().SetPosition({0, 3, 0});
  ps->shape = ParticleShape::Cone;
  // No angle and no radius remove the random spread, so the path can be worked out by hand.
  ps->coneAngle = 0;
  ps->shapeRadius = 0;
  ps->startSpeed = 2;
  ps->gravityModifier = 1;
  ps->startLifetime = 5;
  // Emit adds the particle directly; the system is advanced below without Play.
  ps->Emit(1);
  float dt = 1.0f / 60;
  for (int i = 0; i < 60; ++i) ps->Simulate(dt);
  const Particle& p = ps->particles()[0];
  // Straight up at 2 units/s against 9.81 units/s²: after 1 s, y = 3 + 2 - 9.81 / 2,
  // give or take the step.
  EXPECT_NEAR(p.position.y, 3 + 2 - 9.81f / 2, 0.1f);
  // Sixty equal steps add up to the full 9.81 however position is integrated, so the velocity
  // tolerance can be tight. The position error is about 9.81 / 60 / 2 = 0.08, within its 0.1.
  EXPECT_NEAR(p.velocity.y, 2 - 9.81f, 1e-3f);
  EXPECT_NEAR(p.position.x, 0, 1e-5f);

  ParticleSystem* slowed = Make("Slowed");
  slowed->startSpeed = 4;
  slowed->drag = 1;
  slowed->startLifetime = 5;
  slowed->Emit(1);
  for (int i = 0; i < 60; ++i) slowed->Simulate(dt);
  float speed = slowed->particles()[0].velocity.Length();
  // Drag scales the speed by 1 - dt in each step, giving about 1.459. The continuous formula 4 / e
  // gives about 1.472 and would miss the tolerance.
  EXPECT_NEAR(speed, 4 * std::pow(1 - dt, 60.0f), 1e-3f);
}

TEST_F(ParticleTest, RateAndCapLimitEmission) {
  ParticleSystem* ps = Make();
  ps->bursts.clear();
  ps->loop = true;
  ps->duration = 5;
  ps->rateOverTime = 30;
  ps->startLifetime = 10;
  ps->Play();
  Seconds(1.0);
  // Thirty per second for one second, give or take one for rounding at the frame steps.
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  ps->maxParticles = 40;
  Seconds(1.0);
  // Without the cap there would be about 60 by now, as none has reached its lifetime of 10 s.
  EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(ParticleTest, SizeAndColourChangeOverTheLifetime) {
  ParticleSystem* ps = Make();
  ps->startSize = 2;
  ps->endSizeScale = 0.5f;
  ps->startColorMin = ps->startColorMax = Color(1, 1, 1, 1);
  ps->endColor = Color(1, 0, 0, 1);
  ps->fadeIn = 0.2f;
  ps->fadeOut = 0.2f;
  ps->startLifetime = 1;
  ps->Emit(1);
  // A copy, so its age can be set freely without touching the system.
  Particle p = ps->particles()[0];
  auto at = [&](float age) {
    p.age = age;
    return std::make_pair(ps->CurrentSize(p), ps->CurrentColour(p));
  };
  EXPECT_FLOAT_EQ(at(0).first, 2);
  EXPECT_FLOAT_EQ(at(0).second.a, 0) << "fading in";
  // The size runs from 2 to 2 * 0.5 = 1, so it is 1.5 halfway. Green falls from 1 to 0 and is 0.5
  // there.
  EXPECT_FLOAT_EQ(at(0.5f).first, 1.5f);
  EXPECT_FLOAT_EQ(at(0.5f).second.a, 1);
  EXPECT_FLOAT_EQ(at(0.5f).second.g, 0.5f);
  // Fading out starts at 0.8; at 0.9 half of the 0.2 is left, so alpha is 0.1 / 0.2 = 0.5.
  EXPECT_NEAR(at(0.9f).second.a, 0.5f, 1e-5f) << "fading out";
}

}  // namespace
