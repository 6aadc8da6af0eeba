#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Bullet, FreeType, SQLite) for
# WebAssembly from Debian's source packages, into a cache folder outside the clone:
#   ${TWINFALL_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/twinfall-web}/deps-<key>
# The key covers the source package versions, the emscripten version and this
# recipe, so the folder is reused while they stay the same. Prints the folder.
#   --check   print the folder and exit 0 if it is complete, 1 if not (builds nothing)
set -euo pipefail

RECIPE=2   # bump when the build steps below change
SOURCES=(libsdl2 bullet freetype sqlite3)
jobs=${TWINFALL_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
libjobs=$(( jobs > 2 ? jobs / 2 : 1 ))  # two libraries compile at once
cache_root=${TWINFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twinfall-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

log() { echo "build-deps: $*" >&2; }

# The versions apt would fetch; without a deb-src entry there are none.
source_versions() {
  local pkg line
  for pkg in "${SOURCES[@]}"; do
    line=$(apt-get source --print-uris -qq "$pkg" 2>/dev/null | grep -o "[^/']*\.dsc'" | head -1 || true)
    [ -n "$line" ] || return 1
    echo "${line%.dsc\'}"
  done
}

versions=$(source_versions) || { log "no source packages visible to apt (is the deb-src entry there?)"; exit 2; }
emver=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || echo unknown)
key_text=$(printf '%s\nemscripten %s\nrecipe %s\n' "$versions" "$emver" "$RECIPE")
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache_root/deps-$key

if [ "${1:-}" = "--check" ]; then
  echo "$prefix"
  [ -f "$prefix/.complete" ]
  exit
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log "building into $prefix"
log "$(echo "$key_text" | tr '\n' ' ')"
work=$cache_root/work-$key
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src"
printf '%s\n' "$key_text" > "$prefix/KEY"

cd "$work/src"
apt-get source --download-only -qq "${SOURCES[@]}" >/dev/null
for dsc in *.dsc; do
  dpkg-source --no-check -x "$dsc" >/dev/null
done
src_of() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }

# Everything is built with -pthread: the game runs worker threads (the analytics
# uploader, the back-end bootstrap), and wasm links threaded code only with threaded code.
emcm() { emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
         -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-pthread -DCMAKE_CXX_FLAGS=-pthread "$@"; }

# SDL2: the video, events and GL context; its own threads off (the game needs none of them).
build_sdl2() {
  emcm -S "$(src_of libsdl2)" -B "$work/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF \
       -DSDL_TEST=OFF >"$work/sdl2.log" 2>&1
  cmake --build "$work/sdl2" -j "$libjobs" >>"$work/sdl2.log" 2>&1
  cmake --install "$work/sdl2" >>"$work/sdl2.log" 2>&1
}

# Bullet: the three collision and dynamics libraries, single precision as natively.
build_bullet() {
  emcm -S "$(src_of bullet)" -B "$work/bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF \
       -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
       -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF \
       -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >"$work/bullet.log" 2>&1
  cmake --build "$work/bullet" -j "$libjobs" --target BulletDynamics BulletCollision LinearMath \
       >>"$work/bullet.log" 2>&1
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  find "$work/bullet" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$prefix/lib/"
  (cd "$(src_of bullet)/src" && find . -name '*.h' -not -path './Bullet3*' -not -path './clew/*' \
     -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# FreeType: plain TrueType/OpenType, none of the optional compression or shaping libraries.
build_freetype() {
  emcm -S "$(src_of freetype)" -B "$work/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
       -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$work/freetype.log" 2>&1
  cmake --build "$work/freetype" -j "$libjobs" >>"$work/freetype.log" 2>&1
  cmake --install "$work/freetype" >>"$work/freetype.log" 2>&1
}

# SQLite: the amalgamation is generated natively (needs tcl), then compiled once for wasm.
build_sqlite() {
  local sq
  sq=$(src_of sqlite3)
  mkdir -p "$work/sqlite-native"
  (cd "$work/sqlite-native" && "$sq/configure" >"$work/sqlite.log" 2>&1 && make -j "$libjobs" sqlite3.c >>"$work/sqlite.log" 2>&1)
  # Thread-safe: the analytics outbox is written by the game and read by its uploader thread.
  emcc -O2 -pthread -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -c "$work/sqlite-native/sqlite3.c" \
       -o "$work/sqlite3.o" >>"$work/sqlite.log" 2>&1
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite-native/sqlite3.h" "$prefix/include/"
}

# SDL2's configure runs one compiler check after the other for minutes: the other three
# build meanwhile. The jobs share the -j budget.
mkdir -p "$prefix/lib" "$prefix/include"
pids=()
for lib in sdl2 bullet freetype sqlite; do
  log "$lib"
  ( build_$lib ) &
  pids+=("$!:$lib")
done
failed=0
for entry in "${pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    log "${entry#*:} failed; its log: $work/${entry#*:}.log"
    tail -20 "$work/${entry#*:}.log" >&2 || true
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1

rm -rf "$work"
touch "$prefix/.complete"
log "done"
echo "$prefix"
