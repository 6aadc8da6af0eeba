#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

// The loading sequence of the game's start. It runs the loading work in steps (the model
// packs, the sounds, the fonts, the UI art), a few per frame so that a loading screen can
// show the real progress, while the remote configuration is fetched in the background.
// It activates the game (`onActivate`, once) when at least MIN_SECONDS have passed, the
// load has reached ACTIVATION_PROGRESS and either the remote configuration has finished or
// REMOTE_CONFIG_WAIT more seconds have passed, so a missing network never holds the player.
// A step that fails is logged and counts as done: a damaged asset cannot hang the start.
//
// A component of the startup scene; the loading screen reads progress() each frame.
class SceneLoader : public engine::Component {
 public:
  static constexpr float MIN_SECONDS = 1.0f;
  static constexpr float ACTIVATION_PROGRESS = 0.9f;
  static constexpr float REMOTE_CONFIG_WAIT = 4.0f;
  // Loading work per frame before the frame is let go (keeps the bar moving).
  static constexpr double FRAME_BUDGET_MS = 12;
  // Share of the shown progress that stands for the remote configuration.
  static constexpr float REMOTE_SHARE = 0.1f;

  enum class Phase { Loading, WaitingForRemoteConfig, Activating, Done };

  // One piece of work; false when it failed (it is then skipped).
  struct Step {
    std::string name;  // a string-table key telling what is loading
    float weight = 1;
    std::function<bool()> run;
  };
  void AddStep(std::string name, float weight, std::function<bool()> run);
  // The game's own steps: the unlocked model packs, sounds, fonts and UI art.
  void AddGameSteps();
  // Polled each frame while waiting; true once the fetch has finished (either way).
  std::function<bool()> remoteConfigFinished;
  std::function<void()> onActivate;

  void Update() override;

  // Share of the loading work done, 0..1.
  float loadProgress() const;
  // What the bar shows: the load, then the remote configuration's share (filled when it
  // finished or as the wait runs out).
  float progress() const;
  Phase phase() const { return phase_; }
  // Key of the step running now ("" once everything is loaded).
  const std::string& currentStep() const { return currentStep_; }
  int failedSteps() const { return failed_; }

 private:
  void RunSteps();

  std::vector<Step> steps_;
  size_t next_ = 0;
  float doneWeight_ = 0, totalWeight_ = 0;
  int failed_ = 0;
  Phase phase_ = Phase::Loading;
  float t_ = MIN_SECONDS;
  float w_ = 0;
  bool remoteDone_ = false;
  std::string currentStep_;
};
