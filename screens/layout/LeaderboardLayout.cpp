/*
 * Builds the leaderboard popup and stores its labels and rows in the StateLeaderboard fields, so
 * the screen can fill them later without searching the object tree. Rows are created up front and
 * left inactive. The popup is registered after those fields are set.
 */
#include "screens/StateLeaderboard.h"

#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateLeaderboard* StateLeaderboard::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  StateLeaderboard* board = MakeScreen<StateLeaderboard>(scene, nullptr, "Leaderboard", true, parts);
  Ref<StateLeaderboard> ref(board);
  GameObject* w = Window(parts.frame, "online.leaderboard", {860, 1320}, [ref] {
    if (ref) ref->OnCloseClicked();
  });
  Picture(w, "Icon", "leaderboard", {0, 470}, {150, 150});
  board->statusText = Label(w, "Status", "", 46, {0, 370}, {760, 70}, kInk);
  for (int i = 0; i < ROWS; ++i) {
    // Rows step down 74 units from 290, so row 3 lands at 290 - 222 = 68; boxes 64 high leave a
    // gap of 10.
    float y = 290 - i * 74.0f;
    Image* back = Box(w, "Row" + std::to_string(i), kCream, {0, y}, {720, 64}, 22, false);
    GameObject* row = Go(back);
    Row& r = board->rows[static_cast<size_t>(i)];
    r.root = row;
    r.back = back;
    r.rank = Label(row, "Rank", "", 40, {-300, 0}, {90, 60}, kInk);
    r.name = Label(row, "Name", "", 40, {-40, 0}, {400, 60}, kInk, TextAnchor::MiddleLeft);
    r.score = Label(row, "Score", "", 40, {280, 0}, {140, 60}, kInk, TextAnchor::MiddleRight);
    row->SetActive(false);
  }
  board->ownText = Label(w, "OwnBest", "", 52, {0, -500}, {760, 80}, kInk);
  RegisterPopup(states, board);
  // Captures nothing and looks the manager up when called, so it holds no pointer to this screen.
  GooglePlayerServiceMgr::onShowLeaderboard = [] { StateManager::I()->LoadPopup("Leaderboard"); };
  return board;
}
