#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each of them; fails on any finding (crash, sanitizer report, hang, property failure).
#   scripts/fuzz.sh [seconds] [--parallel] [target...]
# seconds: how long each target runs (default 60). --parallel runs the targets at the same time
# instead of one after another. Targets: fuzz_timecode, fuzz_numeric_input, fuzz_session,
# fuzz_hit_import, fuzz_session_file, fuzz_midi_markers (all by default). Fuzzers run at the
# lowest priority (nice 19), on inputs of up to 1 MiB.
# Working corpora and findings go to build-fuzz/; the seeds in fuzz/corpus/ are only read.
set -euo pipefail

# The whole script is one function, read before it runs: editing this file during a long run
# cannot change what the run does.
main() {
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    all_targets=(fuzz_timecode fuzz_numeric_input fuzz_session fuzz_hit_import fuzz_session_file fuzz_midi_markers)
    seconds=60
    parallel=0
    targets=()

    for arg in "$@"; do
        case "$arg" in
            --parallel) parallel=1 ;;
            fuzz_timecode|fuzz_numeric_input|fuzz_session|fuzz_hit_import|fuzz_session_file|fuzz_midi_markers) targets+=("$arg") ;;
            ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [seconds] [--parallel] [target...]" >&2; exit 2 ;;
            *) seconds="$arg" ;;
        esac
    done

    if [ ${#targets[@]} -eq 0 ]; then
        targets=("${all_targets[@]}")
    fi

    "$root/scripts/install-deps.sh"

    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
    # Paths inside the checkout count relative to it, and the build folder is left out of the
    # hash, so another clone of it reuses the cache.
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    build="$root/build-fuzz"

    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSPANMARK_BUILD_FUZZERS=ON -DSPANMARK_BUILD_TESTS=OFF -DSPANMARK_BUILD_BENCHMARKS=OFF -DSPANMARK_BUILD_APP=OFF
    cmake --build "$build" --parallel 2 --target "${all_targets[@]}"

    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

    run_target() {
        local target="$1"
        local corpus="$build/corpus/$target" findings="$build/findings/$target"
        rm -rf "$findings"
        mkdir -p "$corpus" "$findings"
        # -timeout: an input that takes a minute is a hang (generous, as the fuzzers run at the lowest
        # priority on a busy machine); -rss_limit_mb: runaway memory is a finding too; -max_len:
        # inputs up to 1 MiB, since libFuzzer's default (4 KB) reaches none of the faults of size.
        nice -n 19 "$build/fuzz/$target" "$corpus" "$root/fuzz/corpus/$target" \
            -max_total_time="$seconds" -timeout=60 -report_slow_units=60 -rss_limit_mb=2048 -max_len=1048576 -print_final_stats=1 \
            -artifact_prefix="$findings/" >"$build/$target.log" 2>&1
    }

    status=()
    if [ "$parallel" -eq 1 ]; then
        pids=()
        for t in "${targets[@]}"; do run_target "$t" & pids+=($!); done
        for p in "${pids[@]}"; do if wait "$p"; then status+=(0); else status+=(1); fi; done
    else
        for t in "${targets[@]}"; do if run_target "$t"; then status+=(0); else status+=(1); fi; done
    fi

    passed=0 failed=0
    for i in "${!targets[@]}"; do
        t="${targets[$i]}"
        runs="$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || echo '?')"
        found="$(find "$build/findings/$t" -type f | wc -l)"
        if [ "${status[$i]}" -eq 0 ] && [ "$found" -eq 0 ]; then
            passed=$((passed + 1))
            echo "fuzz: $t ran ${runs} inputs in ${seconds} s, no finding"
        else
            failed=$((failed + 1))
            echo "fuzz: $t FAILED after ${runs} inputs; findings in $build/findings/$t, log $build/$t.log" >&2
            grep -a -E 'PROPERTY FAILED|ERROR: |runtime error|SUMMARY' "$build/$t.log" | head -n 5 >&2 || true
        fi
    done

    echo "fuzz: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

main "$@"
