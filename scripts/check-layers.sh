#!/usr/bin/env bash
# Checks that includes only point down the layers: the gameplay (core/ and the folders
# below the screens) includes no screen, nothing above app/ includes app/, and the game
# folders include no platform library directly (only engine/ headers).
set -u
cd "$(dirname "$0")/.."
status=0
report() {
  if [ -n "$2" ]; then
    echo "$1:"
    echo "$2" | sed 's/^/  /'
    status=1
  fi
}
report "gameplay files that include a screen" \
  "$(grep -rlE '#include "screens/' core data services ui foundation 2>/dev/null)"
report "game files that include app/" \
  "$(grep -rlE '#include "app/' core data services ui foundation screens 2>/dev/null)"
report "game files that include a platform library" \
  "$(grep -rlE '#include <(SDL|GL|GLES|EGL|epoxy|AL/|btBullet|Bullet|ft2build|freetype|sqlite3|curl/)' \
      core data services ui foundation screens 2>/dev/null)"
exit $status
