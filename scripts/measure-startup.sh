#!/usr/bin/env bash
# Measures how long the Release app takes from its start to a visible window, and its peak
# resident memory, over several runs on a virtual display (Xvfb, 1920 x 1080).
#   scripts/measure-startup.sh [runs]      default 7 runs
# Targets: median time to a visible window <= 400 ms; peak resident memory <= 80 MB.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-7}"
build="$root/build-release"

"$root/scripts/install-deps.sh"

export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"

# The X11 driver that starts the app and sees its window appear is built with the tests.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSPANMARK_BUILD_TESTS=ON -DSPANMARK_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --parallel --target Spanmark spanmark_x11_driver

app="$(find "$build" -type f -name Spanmark -perm -u+x | head -n 1)"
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

: > "$work/times"
: > "$work/memory"

for run in $(seq "$runs"); do
    "$driver" launch Spanmark 30 "$app" > "$work/run.out" 2> "$work/run.err" &
    driver_pid=$!

    line=""
    for _ in $(seq 300); do
        line="$(grep '^window ' "$work/run.out" || true)"
        [ -n "$line" ] && break
        kill -0 "$driver_pid" 2> /dev/null || break
        sleep 0.1
    done

    if [ -z "$line" ]; then
        echo "measure-startup: run $run: no window: $(cat "$work/run.err")" >&2
        exit 1
    fi

    read -r _ window _ _ _ _ ms <<< "$line"

    # Let it paint and settle, so the peak includes a drawn window, then close it.
    sleep 1
    "$driver" close "$window"
    wait "$driver_pid"

    read -r _ status _ rss_kb <<< "$(grep '^exit ' "$work/run.out")"
    mb="$(awk -v kb="$rss_kb" 'BEGIN { printf "%.1f", kb / 1024 }')"
    echo "run $run: window visible after ${ms} ms, peak resident ${mb} MB, exit status $status"

    echo "$ms" >> "$work/times"
    echo "$mb" >> "$work/memory"
done

median()
{
    sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

time_median="$(median "$work/times")"
memory_median="$(median "$work/memory")"
memory_max="$(sort -n "$work/memory" | tail -n 1)"

verdict()
{
    awk -v value="$1" -v limit="$2" 'BEGIN { print (value <= limit) ? "within" : "OVER" }'
}

echo "median time to a visible window: ${time_median} ms ($(verdict "$time_median" 400) the 400 ms target)"
echo "peak resident memory: median ${memory_median} MB, highest ${memory_max} MB ($(verdict "$memory_max" 80) the 80 MB target)"
