#pragma once

#include "foundation/SingletonMono.h"
#include "services/platform/LeaderboardClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Sign-in to the games service and the total-level leaderboard. The games service is the
// optional leaderboard endpoint of the settings; the player is known to it only by the
// installation's anonymous id. Signing in checks that the service answers; a player who
// signed in once is signed in silently at the next start ("isLoginLB"). A failed silent
// sign-in is retried with a growing pause before the player counts as signed out.
//
// The leaderboard buttons call OnLeaderboardClicked; the leaderboard popup (a screen)
// installs `onShowLeaderboard` and asks FetchLeaderboard for what to show. A scene
// singleton.
class GooglePlayerServiceMgr : public Pelorin::SingletonMono<GooglePlayerServiceMgr> {
 public:
  // The level leaderboard's id when the setting "leaderboard_id" names none.
  static constexpr const char* LEADERBOARD_ID = "total_level";
  // The setting's id when it is letters, digits, '_', '-' or '.', else LEADERBOARD_ID.
  static std::string LeaderboardId();
  static constexpr int TOP_ENTRIES = 10;
  static constexpr int SIGN_IN_ATTEMPTS = 3;
  static constexpr float FIRST_RETRY_SECONDS = 2;
  static inline bool isSignIn = false;

  // What the leaderboard popup shows.
  struct Board {
    bool online = false;  // false: the player's own best only ("offline")
    std::vector<LeaderboardEntry> entries;
    uint64_t ownBest = 0;
    std::string player;  // the player's anonymous id, to mark their line
  };

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SignIn();
  void SignIn01();
  void OnLeaderboardClicked();
  void ShowLeaderboardsUI();
  // After every cleared level: the stored level after the clear + 1.
  bool PostTotalLevel(uint64_t totalLevel);
  bool AddScoreToLeaderboard(const std::string& leaderboardId, uint64_t score);
  // The top entries, or the own best when there is no service or it does not answer;
  // `done` is always called, once, on the main thread.
  void FetchLeaderboard(std::function<void(Board)> done);
  // The player's best total level as this installation knows it.
  static uint64_t OwnBest();

  bool IsSignedIn() const { return isSignIn; }
  bool HasService() const { return client_ && client_->HasService(); }
  // The last score handed to the service (tests).
  std::optional<uint64_t> lastPosted;
  // Opens the leaderboard popup; installed by the screens.
  static inline std::function<void()> onShowLeaderboard;

  // Replaces the service client (tests).
  void UseClient(std::unique_ptr<LeaderboardClient> client) { client_ = std::move(client); }

 private:
  void Authenticate(bool silent, int attempt);
  void OnSignInResult(bool ok, bool silent, int attempt);

  std::unique_ptr<LeaderboardClient> client_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
