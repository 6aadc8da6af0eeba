#include "services/platform/GooglePlayerServiceMgr.h"

bool GooglePlayerServiceMgr::PostTotalLevel(int level) {
  if (!signedIn_) return false;
  lastPosted = level;
  return true;
}
