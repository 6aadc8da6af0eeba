#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

#include <string>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The popup "NewPackProgress", opened instead of the clear popup when a cleared level
// completes the progress towards the next pack of models. A strip unrolls across the
// screen with the progress bar, the pack is unlocked at once (so leaving by any way keeps
// it), the bar fills to 100 %, and after 2.2 s the popup gives way to "NewPack", which
// shows the new models. Opened when nothing is left to unlock (or the progress is not
// complete after all), it unlocks nothing and gives way to the clear popup.
class StateNewPackProgress : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/NewPackProgressLayout.cpp) and hands it to the state machine.
  static StateNewPackProgress* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr float STRIP_WIDTH = 1240;
  static constexpr float STRIP_HEIGHT = 300;
  static constexpr float FILL_DELAY = 1.0f;
  static constexpr float FILL_DURATION = 1.0f;
  static constexpr float NEXT_DELAY = 2.2f;

  // ----- scene values
  engine::Ref<engine::RectTransform> ProgressParent;
  engine::Ref<engine::CanvasGroup> ProgressCvg;
  engine::Ref<engine::Image> ProgressImage;
  engine::Ref<engine::Text> ProgressText;

  void Start() override;
  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}

  // The pack this opening unlocked; empty when it unlocked none.
  const std::string& unlockedPack() const { return unlocked_; }

 private:
  void SetProgress(float value);

  std::string unlocked_;
};
