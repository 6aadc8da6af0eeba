#pragma once

#include "engine/scene/Component.h"
#include "screens/debug/CheatManager.h"
#include "screens/debug/FPSDisplay.h"
#include "screens/debug/PlayerPrefsEditor.h"

// The developers' tools in the window (debug builds only): F1 shows or hides the panel
// with the cheats, the preferences editor and the recent analytics events; the frame time
// stays in the corner while the panel is shown.
class DebugTools : public engine::Component {
 public:
  // Setting that opens the panel at start (also in a --screenshot picture).
  static constexpr const char* kOpenAtStart = "debug_panel_open";
  static bool OpenAtStart();

  bool visible = false;

  void Awake() override { visible = OpenAtStart(); }
  void Update() override;

  PlayerPrefsEditor& editor() { return editor_; }
  ZembraLibs::FPSDisplay& fps() { return fps_; }

 private:
  void DrawPanel();

  PlayerPrefsEditor editor_;
  ZembraLibs::FPSDisplay fps_;
  int levelInput_ = 1;
};
