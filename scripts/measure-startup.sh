#!/usr/bin/env bash
# Measures how long the Release app takes from its start to a visible window and to its first
# painted frame, and its peak resident memory, over several runs on a virtual display (Xvfb,
# 1920 x 1080). In the same runs, interleaved with Spanmark's, it measures the same for the
# smallest JUCE window built the same way (tests/e2e/StartupBaseline.cpp), the baseline
# Spanmark's start-up is compared with.
#   scripts/measure-startup.sh [runs]      default 9 runs of each
# Targets: median time to the first frame <= 1.2 x the baseline's; median time to a visible
# window <= 400 ms; peak resident memory <= 80 MB.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-9}"
build="$root/build-release"

"$root/scripts/install-deps.sh"

export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
# Paths inside the checkout count relative to it, and the build folder is left out of the
# hash, so another clone of it reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# The X11 driver that starts the app and sees its window appear is built with the tests.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSPANMARK_BUILD_TESTS=ON -DSPANMARK_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --parallel --target Spanmark spanmark_x11_driver spanmark_startup_baseline

app="$(find "$build/Source" -type f -name Spanmark -perm -u+x | head -n 1)"
baseline="$(find "$build/tests" -type f -name StartupBaseline -perm -u+x | head -n 1)"
driver="$build/tests/e2e/spanmark_x11_driver"

work="$(mktemp -d)"

fail()
{
    echo "measure-startup: $*" >&2
    exit 1
}

# shellcheck source=tests/e2e/xvfb.sh source-path=SCRIPTDIR/..
source "$root/tests/e2e/xvfb.sh"

cleanup()
{
    stop_screen
    rm -rf "$work"
}
trap cleanup EXIT

start_screen 1920 1080

# measure <name> <title> <program>: one start, to the first frame and then closed; appends the
# times and the peak memory to $work/<name>.map, .frame and .memory.
measure()
{
    local name="$1" title="$2" program="$3"

    "$driver" launch --first-frame "$title" 30 "$program" > "$work/run.out" 2> "$work/run.err" &
    local driver_pid=$!

    local line=""
    for _ in $(seq 300); do
        line="$(grep '^window ' "$work/run.out" || true)"
        [ -n "$line" ] && break
        kill -0 "$driver_pid" 2> /dev/null || break
        sleep 0.1
    done

    [ -n "$line" ] || fail "$name: no window: $(cat "$work/run.err")"

    local window map frame
    read -r _ window _ _ _ _ map frame <<< "$line"

    # Let it settle, so the peak includes a drawn window, then close it.
    sleep 1
    "$driver" close "$window"
    wait "$driver_pid"

    local status rss_kb mb
    read -r _ status _ rss_kb <<< "$(grep '^exit ' "$work/run.out")"
    mb="$(awk -v kb="$rss_kb" 'BEGIN { printf "%.1f", kb / 1024 }')"
    echo "$name: window mapped after ${map} ms, first frame after ${frame} ms, peak resident ${mb} MB, exit status $status"

    echo "$map" >> "$work/$name.map"
    echo "$frame" >> "$work/$name.frame"
    echo "$mb" >> "$work/$name.memory"
}

for run in $(seq "$runs"); do
    echo "run $run"
    measure baseline "Startup Baseline" "$baseline"
    measure spanmark Spanmark "$app"
done

median()
{
    sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

verdict()
{
    awk -v value="$1" -v limit="$2" 'BEGIN { print (value <= limit) ? "within" : "OVER" }'
}

baseline_frame="$(median "$work/baseline.frame")"
spanmark_frame="$(median "$work/spanmark.frame")"
spanmark_map="$(median "$work/spanmark.map")"
ratio="$(awk -v a="$spanmark_frame" -v b="$baseline_frame" 'BEGIN { printf "%.2f", a / b }')"
frame_limit="$(awk -v b="$baseline_frame" 'BEGIN { printf "%.1f", 1.2 * b }')"
memory_max="$(sort -n "$work/spanmark.memory" | tail -n 1)"

echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "median time to the first frame: baseline ${baseline_frame} ms, Spanmark ${spanmark_frame} ms (${ratio} x; $(verdict "$spanmark_frame" "$frame_limit") the 1.2 x target)"
echo "median time to a mapped window: baseline $(median "$work/baseline.map") ms, Spanmark ${spanmark_map} ms ($(verdict "$spanmark_map" 400) the 400 ms target)"
echo "Spanmark's peak resident memory: median $(median "$work/spanmark.memory") MB, highest ${memory_max} MB ($(verdict "$memory_max" 80) the 80 MB target)"
