#pragma once

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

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
//
// A choice takes the lowest model number with two tappable objects, the first two of them
// in the field's order (a miss goes to the first tappable object of the lowest other
// model). The live objects are grouped by model once per frame; whether an object is
// tappable (a pick and a HUD test, the costly part) is found only for the objects the
// choice reaches (the HUD only in models with two objects in sight), and kept for the rest
// of the frame.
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
  // What the bot found out about an object this frame: the pick (its point when the pick
  // under it finds it) and, once asked, whether the HUD covers that point.
  struct Looks {
    std::optional<engine::Vec2> visible;
    bool hudChecked = false;
    bool underHud = false;
  };
  Looks& LooksOf(DragableObject* d);
  // The object's tap point this frame, or none when it is hidden or under the HUD.
  std::optional<engine::Vec2> TapPointOf(DragableObject* d);
  // The first tappable object of `list` from `from` on, or null; `at` gets its position.
  DragableObject* FirstTappable(const std::vector<DragableObject*>& list, size_t from, size_t& at);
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
  // This frame's candidates: live objects by model number, in the field's order, and what
  // was found out about them so far.
  std::map<int, std::vector<DragableObject*>> byModel_;
  std::unordered_map<DragableObject*, Looks> looks_;
};
