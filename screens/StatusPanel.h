#pragma once

#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <string>

namespace engine {
class CanvasGroup;
class Scene;
class Text;
}  // namespace engine

// The shared status panel: a short line of text in a pill near the top of the screen,
// above every screen and popup, that takes no touches. Show keeps it up; ShowAndClose
// lets it close itself after a moment. One per scene.
class StatusPanel : public MonoSingleton<StatusPanel> {
 public:
  static constexpr float SHOW_DURATION = 1.5f;
  static constexpr float FADE = 0.25f;
  static constexpr int SORTING_ORDER = 29000;

  // Builds the panel's canvas (screens/layout/StatusPanelLayout.cpp).
  static StatusPanel* BuildLayout(engine::Scene& scene);

  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Text> text;

  // Shows the string table's text of `key` until told otherwise.
  void Show(const std::string& key);
  // Shows it and closes after SHOW_DURATION.
  void ShowAndClose(const std::string& key);
  void Close();
  bool IsShowing() const { return showing_; }
  const std::string& key() const { return key_; }

 private:
  bool showing_ = false;
  std::string key_;
  int serial_ = 0;
};
