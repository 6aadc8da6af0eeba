/*
 * Runs queued loading work inside the frame update and moves through phases until the game can be
 * activated. AddStep() fills the queue, RunSteps() takes work from it within a time budget, and
 * Update() decides from the finished weight, the minimum time and the remote wait when to go on.
 * Steps count by weight, not by number, in both the shown progress and the activation threshold.
 */
#include "services/platform/SceneLoader.h"

#include "data/NewPackController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ModelTemplates.h"
#include "engine/time/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <chrono>
#include <exception>

void SceneLoader::AddStep(std::string name, float weight, std::function<bool()> run) {
  totalWeight_ += std::max(0.0f, weight);
  steps_.push_back({std::move(name), std::max(0.0f, weight), std::move(run)});
}

void SceneLoader::AddGameSteps() {
  // The packs the catalogue opens with: the first pack and every unlocked one.
  std::vector<std::string> packs = {"Pack00"};
  int unlocked = NewPackController::GetTotalPackUnlocked();
  const auto& names = NewPackController::packNames;
  for (int i = 0; i < unlocked && i < static_cast<int>(names.size()); ++i)
    packs.emplace_back(names[static_cast<size_t>(i)]);
  for (const std::string& pack : packs)
    AddStep("startup.models", 3, [pack] { return engine::ModelTemplates::Preload("Packs/" + pack) > 0; });
  AddStep("startup.sounds", 2, [this] {
    return scene().GetSystem<engine::AudioEngine>().InitFromAssets() > 0;
  });
  AddStep("startup.fonts", 1, [] { return engine::Font::Default() != nullptr; });
  AddStep("startup.art", 1, [] { return engine::SpriteLibrary::Default().size() > 0; });
}

float SceneLoader::loadProgress() const {
  // With no weight queued the load counts as complete, which also avoids a division by zero.
  if (totalWeight_ <= 0) return 1;
  return std::min(1.0f, doneWeight_ / totalWeight_);
}

float SceneLoader::progress() const {
  // With the load done and 2 of the 4 seconds waited, the bar shows 0.9 + 0.5 * 0.1 = 0.95.
  float remote = remoteDone_ ? 1 : std::min(1.0f, w_ / REMOTE_CONFIG_WAIT);
  if (phase_ == Phase::Activating || phase_ == Phase::Done) remote = 1;
  return loadProgress() * (1 - REMOTE_SHARE) + remote * REMOTE_SHARE;
}

void SceneLoader::RunSteps() {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  while (next_ < steps_.size()) {
    // next_ moves on before the step runs, so a step that throws is not tried again. The budget is
    // checked after a step, so a call with work left runs at least one, however long it takes.
    Step& step = steps_[next_++];
    currentStep_ = step.name;
    bool ok = false;
    try {
      ok = step.run && step.run();
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      ++failed_;
      engine::Log::Warning("Loading: " + step.name + " could not be loaded; going on without it");
    }
    doneWeight_ += step.weight;
    if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() > FRAME_BUDGET_MS) break;
  }
  if (next_ >= steps_.size()) currentStep_.clear();
}

void SceneLoader::Update() {
  float delta = engine::Time::unscaledDeltaTime();
  if (!remoteDone_ && remoteConfigFinished && remoteConfigFinished()) remoteDone_ = true;
  if (!remoteConfigFinished) remoteDone_ = true;
  switch (phase_) {
    case Phase::Loading:
      RunSteps();
      t_ -= delta;
      if (t_ > 0) return;
      // With two packs queued the weights are 3 + 3 + 2 + 1 + 1 = 10, so 9 of 10 reaches the
      // threshold while the art is still to load.
      if (loadProgress() < ACTIVATION_PROGRESS) {
        t_ += delta;  // the minimum time is over; wait for the load
        return;
      }
      engine::Log::Info("scene progress complete");
      phase_ = Phase::WaitingForRemoteConfig;
      w_ = 0;
      [[fallthrough]];
    case Phase::WaitingForRemoteConfig:
      RunSteps();  // what is left of the last tenth
      if (!remoteDone_) {
        w_ += delta;
        if (w_ <= REMOTE_CONFIG_WAIT) return;
      }
      // Activation waits for the last steps even when the remote wait has run out.
      if (next_ < steps_.size()) return;
      engine::Log::Info("remote configuration wait ended");
      phase_ = Phase::Activating;
      return;  // the bar shows full for one frame
    case Phase::Activating:
      phase_ = Phase::Done;
      engine::Log::Info("Active scene");
      // Run at the start of the next frame, outside the components' update pass.
      if (onActivate) scene().mainThread().Post(onActivate);
      return;
    case Phase::Done:
      return;
  }
}
