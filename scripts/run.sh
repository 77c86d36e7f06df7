#!/usr/bin/env bash
# Installs what Spanmark needs, builds it and launches the app.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh"

export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
# Paths inside the checkout count relative to it, and the build folder is left out of the
# hash, so another clone of it reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSPANMARK_BUILD_TESTS=OFF -DSPANMARK_BUILD_BENCHMARKS=OFF
cmake --build "$root/build-release" --parallel

app="$(find "$root/build-release" -type f -name Spanmark -perm -u+x | head -n 1)"

if [ -z "$app" ]; then
    echo "run: built everything; the Spanmark app is not part of this build yet"
    exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: built $app, but there is no display to open its window on (DISPLAY is not set)." >&2
    echo "run: start it from a desktop session, or under a virtual display: xvfb-run -a \"$app\"" >&2
    exit 1
fi

exec "$app"
