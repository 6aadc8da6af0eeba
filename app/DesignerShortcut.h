#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Scene;
}

// The designers' shortcuts of the window: `--level N` starts level N at once and
// `--resume` restores the unfinished level at once — no home screen, no booster selection,
// the in-game screen from the first frame — so that pictures taken at a given time show
// the level as they always did. Once the level runs the game goes on through its screens
// like any other. With `--hold` it also holds a visible object once the pile has settled
// (for pictures of the outline).
class DesignerShortcut : public engine::Component {
 public:
  struct Options {
    int level = 0;  // level number to start; 0: the player's stored level
    bool resume = false;  // restore a stored unfinished level instead
    bool holdObject = false;
  };
  explicit DesignerShortcut(Options options) : options_(options) {}

  // True when the options ask for a level at once (the state machine then starts on "Game").
  static bool StartsLevel(const Options& o) { return o.level > 0 || o.resume; }
  // Builds the game scene with the shortcut: the chosen level stored first (its texts are
  // right from the first frame), the state machine starting on "Game" when a level starts
  // at once, and this component.
  static void BuildScene(engine::Scene& scene, const Options& options);

  void Update() override;

 private:
  void StartLevel();

  Options options_;
  int frames_ = 0;
  bool started_ = false;
  bool heldOnce_ = false;
  float settledFor_ = 0;
  std::optional<engine::Vec2> pendingUp_;
};
