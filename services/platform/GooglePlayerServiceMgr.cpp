/*
 * Signs the player in by asking the leaderboard service for one entry, and remembers the outcome
 * in `isSignIn` and GameData. Silent and button sign-ins share Authenticate and OnSignInResult,
 * which either retries or settles the state. Scores are posted for a signed-in player, while the
 * board can be fetched without signing in and falls back to the player's own best.
 */
#include "services/platform/GooglePlayerServiceMgr.h"

#include "core/Constant.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "services/platform/AnonymousId.h"

#include <algorithm>
#include <cctype>
#include <exception>

std::string GooglePlayerServiceMgr::LeaderboardId() {
  std::string id = Constant::LeaderboardId();
  bool plain = !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
  // The id goes into the request's address: anything else would change the request.
  return plain ? id : LEADERBOARD_ID;
}

void GooglePlayerServiceMgr::Awake() {
  // A client installed earlier through UseClient is kept.
  if (!client_)
    client_ = std::make_unique<LeaderboardClient>(
        LeaderboardClient::OptionsFromSettings(engine::Settings::Current()), scene().mainThreadShared());
}

void GooglePlayerServiceMgr::Start() {
  if (GameData::IsLoginedLB()) SignIn();
}

void GooglePlayerServiceMgr::OnDestroy() { *alive_ = false; }

// The attempt number decides the retries: the silent sign-in starts at 1 and has three tries, the
// button's starts at the last one and has a single try.
void GooglePlayerServiceMgr::SignIn() { Authenticate(true, 1); }
void GooglePlayerServiceMgr::SignIn01() { Authenticate(false, SIGN_IN_ATTEMPTS); }

void GooglePlayerServiceMgr::Authenticate(bool silent, int attempt) {
  try {
    if (!HasService()) {
      // Passing the last attempt number skips the retries, as waiting will not bring up a service
      // that is not configured.
      OnSignInResult(false, silent, SIGN_IN_ATTEMPTS);
      return;
    }
    // Signed in means the service answers for this player.
    client_->FetchTop(LeaderboardId(), 1, [this, alive = alive_, silent, attempt](auto entries) {
      if (*alive) OnSignInResult(entries.has_value(), silent, attempt);
    });
  } catch (const std::exception& e) {
    isSignIn = false;
    GameData::NotLoginLB();
    engine::Log::Error(std::string(e.what()));
    engine::Log::Error(silent ? "Login leaderboard exception" : "Login leaderboard exception2");
  }
}

void GooglePlayerServiceMgr::OnSignInResult(bool ok, bool silent, int attempt) {
  if (ok) {
    isSignIn = true;
    GameData::LoginLB();
    return;
  }
  if (attempt < SIGN_IN_ATTEMPTS) {
    // The network may come back: try again after 2 s, then 4 s.
    float delay = FIRST_RETRY_SECONDS * static_cast<float>(1 << (attempt - 1));
    engine::DOTween::DelayedCall(delay, [this, alive = alive_, silent, attempt] {
      if (*alive) Authenticate(silent, attempt + 1);
    });
    return;
  }
  isSignIn = false;
  GameData::NotLoginLB();
}

void GooglePlayerServiceMgr::OnLeaderboardClicked() {
  // The leaderboard opens inside the game, so the player does not leave it: the session
  // flag stays as it is.
  ShowLeaderboardsUI();
}

void GooglePlayerServiceMgr::ShowLeaderboardsUI() {
  // Without a sign-in the popup still opens, with the player's own best.
  if (!GameData::IsLoginedLB()) SignIn01();
  if (onShowLeaderboard) onShowLeaderboard();
}

bool GooglePlayerServiceMgr::PostTotalLevel(uint64_t totalLevel) {
  if (!isSignIn) return false;
  return AddScoreToLeaderboard(LeaderboardId(), totalLevel);
}

bool GooglePlayerServiceMgr::AddScoreToLeaderboard(const std::string& leaderboardId, uint64_t score) {
  // Zero is not a score, and the upper bound keeps the value within a signed 64-bit integer.
  if (score == 0 || score >= (uint64_t{1} << 63)) return false;
  lastPosted = score;
  if (client_) client_->PostScore(leaderboardId, AnonymousId::Get(), score, nullptr);
  // True means the score was in range, not that the service stored it.
  return true;
}

uint64_t GooglePlayerServiceMgr::OwnBest() {
  // Stored levels count from 0, so 41 gives 42; a negative one is raised to 0 and gives 1.
  return static_cast<uint64_t>(std::max(0, GameData::GetCurrentLevel()) + 1);
}

void GooglePlayerServiceMgr::FetchLeaderboard(std::function<void(Board)> done) {
  Board offline;
  offline.ownBest = OwnBest();
  offline.player = AnonymousId::Get();
  if (!HasService()) {
    if (done) done(offline);
    return;
  }
  // Captures copies and not `this`, so the answer needs no `alive_` test. An empty list from the
  // service still counts as online; only a missing one leaves the offline board.
  client_->FetchTop(LeaderboardId(), TOP_ENTRIES, [offline, done](auto entries) {
    Board board = offline;
    if (entries) {
      board.online = true;
      board.entries = std::move(*entries);
    }
    if (done) done(std::move(board));
  });
}
