#pragma once

#include "screens/GameState.h"

// A popup shown as its panel and title: it pops in and out with the base animation and
// fades its canvas group, and counts its openings. The popups whose own behaviour lives
// elsewhere derive from it, so that the state machine opens them by name and the window
// shows what opened.
class SimplePopup : public GameState {
 public:
  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}

  int timesEntered() const { return timesEntered_; }

 private:
  int timesEntered_ = 0;
};
