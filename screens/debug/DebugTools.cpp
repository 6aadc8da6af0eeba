/*
 * Runs the debug overlay each frame: it feeds the frame timer, handles the F1 toggle, then draws
 * the timer and the panel if both the flag and the debug UI are on. The panel keeps little state
 * of its own and acts through CheatManager, the preferences editor and TrackingManager, each
 * singleton being checked for null before use.
 */
#include "screens/debug/DebugTools.h"

#include "data/GameData.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "screens/StateGame.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>
#include <string>

bool DebugTools::OpenAtStart() {
  return engine::Settings::Current().GetOr(kOpenAtStart, "") == "true";
}

void DebugTools::Update() {
  // Ticked before the visibility check, so the smoothed time is already settled when the panel
  // opens.
  fps_.Tick(engine::Time::unscaledDeltaTime());
  if (scene().input().GetKeyDown(engine::Key::F1)) visible = !visible;
  if (!visible || !engine::DebugUi::Active()) return;
  fps_.Draw(scene().display().height());
  DrawPanel();
}

void DebugTools::DrawPanel() {
  using engine::DebugUi;
  // Begin may clear this copy through the window's close box; it goes back into visible after End.
  bool open = visible;
  if (DebugUi::Begin("Debug tools (F1)", &open)) {
    CheatManager* cheats = CheatManager::I();
    DebugUi::Text("Level " + std::to_string(GameData::GetCurrentLevel() + 1) + ", coins " +
                  std::to_string(GameData::GetGem()));
    DebugUi::InputInt("level number", levelInput_);
    DebugUi::SameLine();
    // Typed numbers count from one and stored levels from zero: 7 becomes 6, while 0 or a negative
    // number becomes 0.
    if (DebugUi::Button("Go") && cheats) cheats->SetLevel(std::max(1, levelInput_) - 1, true);
    if (cheats) {
      if (DebugUi::Button("Tutorial again")) cheats->BackToTutorial();
      DebugUi::SameLine();
      if (DebugUi::Button("+1000 coins")) cheats->AddCoins(1000);
      DebugUi::SameLine();
      if (DebugUi::Button("Floor look")) cheats->ChangeBackground();
      // A copy is edited so that the change goes through SetCheatLayout, which keeps both static
      // flags equal.
      bool layout = StateGame::isCheating;
      if (DebugUi::Checkbox("cheat layout (120 pairs, long clock)", layout)) cheats->SetCheatLayout(layout);
      DebugUi::Checkbox("cheats at next start / hold to jump", cheats->enableCheat);
    }
    DebugUi::Separator();
    DebugUi::Text("Preferences");
    editor_.Draw();
    DebugUi::Separator();
    if (TrackingManager* tracking = TrackingManager::I()) {
      DebugUi::Text("Analytics outbox: " + std::to_string(tracking->outbox().Count()) + " rows, " +
                    std::to_string(tracking->outbox().Dropped()) + " dropped");
      const auto& recent = tracking->recorded();
      // Sizes are unsigned, so subtracting 8 from a shorter list would wrap; 12 events start at 4.
      size_t from = recent.size() > 8 ? recent.size() - 8 : 0;
      for (size_t i = from; i < recent.size(); ++i) DebugUi::Text("  " + recent[i].name);
    }
  }
  // ImGui needs End after every Begin, even one that returned false.
  DebugUi::End();
  visible = open;
}
