#pragma once

#include <string>

// The player's anonymous id: random, one per installation (the data folder's install id),
// never tied to the person or the device. Read once per data folder and cached; with no
// data folder installed, an id for this run only.
class AnonymousId {
 public:
  static std::string Get();
  // Forgets the cached id (a test or a second run with another folder).
  static void Reset();
};
