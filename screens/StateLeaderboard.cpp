/*
 * Fills a fixed set of rows from an answer delivered to a callback. OnEnter blanks the window,
 * shows the loading text and asks for the board; the callback passes the answer to Show, which
 * sets the status line, the rows and the player's own best. Each opening takes a new number from
 * opening_, and an answer carrying an older number is dropped.
 */
#include "screens/StateLeaderboard.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/StateManager.h"
#include "ui/Localization.h"
#include "ui/LocalizedText.h"

void StateLeaderboard::OnEnter(bool isAnim) {
  SimplePopup::OnEnter(isAnim);
  for (Row& r : rows)
    if (r.root) r.root->SetActive(false);
  if (ownText) ownText->text = "";
  if (statusText) Localize(statusText.get(), "online.loading");
  // Only the answer to this opening is shown.
  int opening = ++opening_;
  // The number is captured by value: after a second opening opening_ is 2, so a late first answer
  // carrying 1 is ignored.
  engine::Ref<StateLeaderboard> self(this);
  if (GooglePlayerServiceMgr* services = GooglePlayerServiceMgr::I())
    services->FetchLeaderboard([self, opening](GooglePlayerServiceMgr::Board board) {
      if (self && self->opening_ == opening) self->Show(board);
    });
}

void StateLeaderboard::Show(const GooglePlayerServiceMgr::Board& board) {
  if (statusText) {
    if (!board.online)
      Localize(statusText.get(), "online.offline");
    else if (board.entries.empty())
      Localize(statusText.get(), "online.empty");
    else
      Localize(statusText.get(), "online.top", static_cast<int>(board.entries.size()));
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i];
    if (!r.root) continue;
    // With 3 entries rows 0 to 2 are shown and the rest hidden; offline hides them all.
    bool shown = board.online && i < board.entries.size();
    r.root->SetActive(shown);
    if (!shown) continue;
    const LeaderboardEntry& e = board.entries[i];
    // Without the empty test, an unknown player would match an entry that has no id.
    bool self = !board.player.empty() && e.player == board.player;
    r.rank->text = std::to_string(e.rank);
    // An entry without a name is labelled with the first four characters of its id, so "a1b2c3"
    // gives "a1b2".
    if (self)
      r.name->text = Tr("online.you");
    else if (!e.name.empty())
      r.name->text = e.name;
    else
      r.name->text = Tr("online.player", e.player.substr(0, 4));
    r.score->text = std::to_string(e.score);
    if (r.back) r.back->color = self ? engine::Color::Hex(0xffd24a) : engine::Color::Hex(0xfffaf2);
  }
  if (ownText) {
    ownText->text = Tr("online.own_best", static_cast<long long>(board.ownBest));
    // Alone in the window when offline, under the list otherwise.
    ownText->rectTransform().SetAnchoredPosition({0, board.online ? -500.0f : 120.0f});
  }
}

int StateLeaderboard::shownRows() const {
  int n = 0;
  for (const Row& r : rows) n += r.root && r.root->activeSelf();
  return n;
}

void StateLeaderboard::OnKeyBack() { OnCloseClicked(); }

void StateLeaderboard::OnCloseClicked() {
  // The popup stays on the stack while it animates out, so a second tap in that time would
  // otherwise start another close.
  if (IsClosing()) return;
  StateManager::I()->ExitPopUp();
}
