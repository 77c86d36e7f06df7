#!/usr/bin/env bash
# Installs what Spanmark needs, builds it and runs every test (GUI tests under Xvfb).
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the tests again, built with AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --tsan       the tests of the threads at start-up (the theme's and the first
#                                frame's workers) and of the last-session keeper, built with
#                                ThreadSanitizer, in build-tsan/ (not part of CI)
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

tsan_tests=""

if [ "${1:-}" = "--tsan" ]; then
    build="$root/build-tsan"
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPANMARK_BUILD_BENCHMARKS=OFF -DSPANMARK_BUILD_APP=OFF
        "-DCMAKE_C_FLAGS=-fsanitize=thread -fno-omit-frame-pointer"
        "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer"
        "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread")
    tsan_tests="EmbeddedTheme.*:MainBackdrop*:KeptSession.*"
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1}"
fi

# JUCE stamps __DATE__/__TIME__ into one file; ccache may ignore that.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
# Paths inside the checkout count relative to it, and the build folder is left out of the
# hash, so another clone of it reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

cmake -S "$root" -B "$build" -G Ninja "${options[@]}"

if [ -n "$tsan_tests" ]; then
    cmake --build "$build" --parallel --target spanmark_ui_tests
    cd "$build"
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" tests/spanmark_ui_tests --gtest_filter="$tsan_tests"
fi

cmake --build "$build" --parallel

cd "$build"
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --output-on-failure --timeout 600
