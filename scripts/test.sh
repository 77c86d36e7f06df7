#!/usr/bin/env bash
# Installs what Spanmark needs, builds it and runs every test (GUI tests under Xvfb).
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the tests again, built with AddressSanitizer and UBSan, in build-sanitize/
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh"

build="$root/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)

if [ "${1:-}" = "--sanitize" ]; then
    build="$root/build-sanitize"
    options=(-DCMAKE_BUILD_TYPE=Debug -DSPANMARK_SANITIZE=ON -DSPANMARK_BUILD_BENCHMARKS=OFF)
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi

# JUCE stamps __DATE__/__TIME__ into one file; ccache may ignore that.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
# Paths inside the checkout count relative to it, and the build folder is left out of the
# hash, so another clone of it reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

cmake -S "$root" -B "$build" -G Ninja "${options[@]}"
cmake --build "$build" --parallel

cd "$build"
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --output-on-failure --timeout 600
