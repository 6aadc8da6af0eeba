#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/platform/Random.h"
#include "engine/scene/Component.h"

class DragableObject;

// How well the bot plays: taps per second, and the share of second taps that go to
// an object of another model.
struct AutoPlayerSkill {
  float tapsPerSecond = 4;
  float errorRate = 0;
};

// A bot that plays like a player: it looks for two objects of the same model that
// it can see (the pick under each one's screen position finds that very object),
// taps the first, then its twin, as pointer down and up at their screen positions.
// Its skill is a tap rate and an error rate (a share of second taps that go to an
// object of another model). When no visible pair is left it uses a hint if it has
// one, and it answers the booster tutorials by using the booster they point at.
class AutoPlayer : public engine::Component {
 public:
  using Skill = AutoPlayerSkill;

  explicit AutoPlayer(Skill skill = Skill(), uint64_t seed = 7) : skill_(skill), rng_(seed) {}

  void Update() override;

  int taps() const { return taps_; }
  int matchesStarted() const { return matches_; }
  int hintsUsed() const { return hints_; }

 private:
  enum class Phase { Choose, TapSecond };
  void TapAt(engine::Vec2 screen);
  std::optional<engine::Vec2> TapPointOf(DragableObject* d);
  bool ChoosePair();

  Skill skill_;
  engine::RandomGenerator rng_;  // the bot's own: its choices never shift the game's random numbers
  Phase phase_ = Phase::Choose;
  DragableObject* first_ = nullptr;
  DragableObject* second_ = nullptr;
  float cooldown_ = 0;
  int pendingUp_ = 0;  // frames until the pointer goes up again
  engine::Vec2 downAt_;
  int taps_ = 0;
  int matches_ = 0;
  int hints_ = 0;
  int idleFrames_ = 0;
};
