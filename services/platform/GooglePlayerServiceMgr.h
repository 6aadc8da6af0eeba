#pragma once

#include "foundation/SingletonMono.h"

// Sign-in and the total-level leaderboard. The game signs in to no service yet,
// so nothing is posted.
class GooglePlayerServiceMgr : public Pelorin::SingletonMono<GooglePlayerServiceMgr> {
 public:
  bool IsSignedIn() const { return signedIn_; }
  // Posts the total level when signed in; returns whether it was posted.
  bool PostTotalLevel(int level);
  int lastPosted = -1;

 private:
  bool signedIn_ = false;
};
