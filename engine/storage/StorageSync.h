#pragma once

namespace engine {

// Tells the platform that the player's stored data changed. On the desktop a committed
// write is on disk already and this does nothing; in the browser the data folder lives
// in memory over the page's IndexedDB, and each change schedules a copy into it (one
// copy at a time; changes made meanwhile get one more copy after it). The page also
// copies when it is hidden or closed.
class StorageSync {
 public:
  // After every committed write of the preference store or the data folder.
  static void Changed();
  // Copies now rather than after the frame: the page is being hidden or closed, and
  // the game has just saved what it keeps for that.
  static void Flush();
};

}  // namespace engine
