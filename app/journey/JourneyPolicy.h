#pragma once

#include <string>

// What the journey bot chooses where a player would choose, from `--policy LIST`
// (comma-separated key=value pairs):
//   continue=video|coins|no   on the time-up popup (default video)
//   skip=video|coins|no       on the fail popup, when a skip is offered (default video)
//   boosters=use|buy|none     pre-level boosters: switch on owned ones; also visit the
//                             booster shop for one that is out of stock; switch them off
//                             (default use)
//   rate=yes|no               on the rating request (default no)
//   ads=watch|skip            a full-screen ad: close it once watched (its countdown over,
//                             the video to its end), or as soon as it lets itself be closed
//                             (a video closed early gives no reward) (default watch)
//   visit=settings+leaderboard+pause
//                             screens to look into: the settings and the leaderboard
//                             once from home, the pause popup once a level (default none)
// A choice that cannot be taken (no video ready, too few coins) falls back to declining.
struct JourneyPolicy {
  std::string continueWith = "video";
  std::string skipWith = "video";
  std::string boosters = "use";
  bool rate = false;
  bool skipAds = false;
  bool visitSettings = false;
  bool visitPause = false;
  bool visitLeaderboard = false;

  // False with a message naming the bad pair.
  static bool Parse(const std::string& list, JourneyPolicy& out, std::string* error);
};
