#!/usr/bin/env bash
# Installs the Debian packages the browser build and its test need, and the deb-src
# entry that lets apt fetch the libraries' source packages. Works as root or via sudo.
set -euo pipefail

PACKAGES=(emscripten chromium node-ws dpkg-dev tcl)
SRC_LIST=/etc/apt/sources.list.d/twinfall-deb-src.sources

if [ "$(id -u)" -eq 0 ]; then SUDO=(); elif command -v sudo >/dev/null 2>&1; then SUDO=(sudo); else SUDO=(false); fi
export DEBIAN_FRONTEND=noninteractive
updated=0
apt_update() { [ "$updated" = 1 ] || { "${SUDO[@]}" apt-get update -qq; updated=1; }; }

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-tools: installing ${missing[*]}"
  apt_update
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The source entry mirrors the machine's Debian binary entries (same URIs, suites and
# components), signed by Debian's archive key.
if [ ! -f "$SRC_LIST" ] && ! apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q '\.dsc'; then
  entries=$(
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v RS= -v ORS='\n\n' '/Types:[ \t]*deb([ \t\n]|$)/ && /debian\.org/' "$f"
    done | sed -e 's/^Types:.*/Types: deb-src/' -e '/^#/d' \
               -e 's|^Signed-By:.*|Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg|')
  if [ -z "$entries" ] && [ -f /etc/apt/sources.list ]; then
    entries=$(grep -E '^deb\s+(\[[^]]*\]\s+)?https?://[^ ]*debian\.org' /etc/apt/sources.list |
      awk '{ sub(/^deb +(\[[^]]*\] +)?/, ""); uri=$1; suite=$2; $1=$2=""; sub(/^ +/, "");
             printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n", uri, suite, $0 }')
  fi
  [ -n "$entries" ] || { echo "install-tools: no Debian entry found to mirror as deb-src" >&2; exit 1; }
  echo "install-tools: adding $SRC_LIST"
  printf '%s\n' "$entries" | "${SUDO[@]}" tee "$SRC_LIST" >/dev/null
  updated=0
  apt_update
fi
