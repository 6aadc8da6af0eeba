#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/scene/Component.h"

// The autoplay bot's levels in a running scene, in front of the viewer: it starts the
// first level at once (no home, no booster selection), lets the AutoPlayer play it, leaves
// the popup that follows on screen for a moment, closes it and starts the next, as the
// headless runner does (a failed level is played again with the relief it earned). The
// last level's popup stays. Each level's line goes to `print`.
class AutoplayLevelRunner : public engine::Component {
 public:
  // Seconds the popup after a level stays before the next level starts.
  static constexpr double SHOW_SECONDS = 2.0;

  AutoplayLevelRunner(AutoplayOptions options, std::function<void(const std::string&)> print)
      : options_(std::move(options)), print_(std::move(print)) {}

  void Start() override;
  void Update() override;

  const std::vector<AutoplayResult>& results() const { return results_; }
  bool finished() const { return finished_; }

 private:
  void StartLevel();
  void EndLevel();

  AutoplayOptions options_;
  std::function<void(const std::string&)> print_;
  std::vector<AutoplayResult> results_;
  int frames_ = 0;
  int played_ = 0;
  bool running_ = false;
  bool restart_ = false;
  bool finished_ = false;
  bool sawComplete_ = false;
  const char* popup_ = nullptr;
  int matchesBefore_ = 0;
  double levelStart_ = 0;
  double endedAt_ = -1;
  AutoplayResult current_;
};
