/*
 * Builds the pause popup, a column of three wide buttons above two round ones, and routes the
 * clicks to StatePause's handlers. The callbacks hold a Ref to the screen and test it first, so a
 * click does nothing when the Ref is empty.
 */
#include "screens/StatePause.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StatePause* StatePause::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  StatePause* pause = MakeScreen<StatePause>(scene, nullptr, "Pause", true, parts);
  Ref<StatePause> ref(pause);
  GameObject* w = Window(parts.frame, "pause.title", {820, 1120}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Localize(Label(w, "Hint", "", 50, {0, 300}, {700, 80}, kInk), "pause.hint");
  // Resume and the window's close button share one handler, so a change to OnCloseClicked affects
  // both.
  FaceButton(w, "ButtonResume", "green", "pause.resume", "play", {0, 130}, {600, 160}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  FaceButton(w, "ButtonRestart", "orange", "pause.restart", "restart", {0, -70}, {600, 160}, [ref] {
    if (ref) ref->OnRestartClicked();
  });
  FaceButton(w, "ButtonHome", "blue", "pause.home", "home", {0, -270}, {600, 160}, [ref] {
    if (ref) ref->OnHomeClicked();
  });
  // The round pair mirrors about the middle at -110 and 110; at 130 wide they stand 90 units
  // apart.
  RoundButton(w, "ButtonRating", "round_orange", "star", {-110, -420}, 130, [ref] {
    if (ref) ref->OnRatingClicked();
  });
  RoundButton(w, "ButtonLeaderboard", "round_purple", "leaderboard", {110, -420}, 130, [ref] {
    if (ref) ref->OnLeaderboardClicked();
  });
  RegisterPopup(states, pause);
  return pause;
}
