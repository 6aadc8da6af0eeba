#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

// Runs levels one after another in the window until the home screen and the level
// popups drive the game: it starts (or resumes) a level once the managers are up,
// and when a level ends — a clear's popup or a time-up — it starts the next one
// after a short pause. It can also hold an object for a picture of the outline.
class LevelDirector : public engine::Component {
 public:
  struct Options {
    int firstLevel = 0;  // level number to start with; 0: the player's stored level
    bool resume = false;  // resume a stored unfinished level instead
    bool holdObject = false;  // tap a visible object once the pile has settled
  };
  explicit LevelDirector(Options options) : options_(options) {}

  void Update() override;

 private:
  void StartLevel(bool first);

  Options options_;
  int frames_ = 0;
  bool started_ = false;
  bool heldOnce_ = false;
  float settledFor_ = 0;
  float endedFor_ = -1;
  const char* endPopup_ = nullptr;
  std::optional<engine::Vec2> pendingUp_;
};
