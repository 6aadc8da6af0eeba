#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"
#include "services/platform/GooglePlayerServiceMgr.h"

#include <array>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The leaderboard popup ("Leaderboard"): the top entries of the total-level leaderboard,
// the player's own line marked, or — with no leaderboard service or no answer — the
// player's own best with "offline". Opened by every leaderboard button through
// GooglePlayerServiceMgr::OnLeaderboardClicked; the close button and the back key close it.
class StateLeaderboard : public SimplePopup {
 public:
  static constexpr int ROWS = GooglePlayerServiceMgr::TOP_ENTRIES;

  // Builds the screen's layout (screens/layout/LeaderboardLayout.cpp), hands it to the
  // state machine and makes it what the leaderboard buttons open.
  static StateLeaderboard* BuildLayout(engine::Scene& scene, StateManager& states);

  struct Row {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> rank, name, score;
    engine::Ref<engine::Image> back;
  };
  std::array<Row, ROWS> rows;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Text> ownText;

  void OnEnter(bool isAnim) override;
  void OnKeyBack() override;
  void OnCloseClicked();
  // Shows `board` (what FetchLeaderboard answered).
  void Show(const GooglePlayerServiceMgr::Board& board);
  // Rows showing an entry (tests).
  int shownRows() const;

 private:
  int opening_ = 0;
};
