#!/usr/bin/env bash
# End to end: Find Tempo as a user reaches it. Ctrl+T opens the Find Tempo window over the new
# session (one segment, 0 to 10 s at 24 fps); its Copy gives the report with 42 BPM first (10 s
# is 7 beats); Apply to Timeline sets that tempo; Close hides the window; the main window's Copy
# Result then gives exactly the results of the session at 42 BPM.
#
#   find_tempo.sh <app> <x11-driver> <expected-texts-tool> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
expected_tool="$3"
out="$4"

for tool in Xvfb xdotool xclip xwd; do
    if ! command -v "$tool" > /dev/null; then
        echo "find_tempo: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
driver_pid=""

cleanup()
{
    if [ -n "$driver_pid" ]; then
        kill "$driver_pid" 2> /dev/null || true
    fi

    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2> /dev/null || true
    fi

    rm -rf "$work"
}
trap cleanup EXIT

screenshot()
{
    xwd -root -silent 2> /dev/null | /usr/bin/convert xwd:- "$out/$1.png" 2> /dev/null || true
}

fail()
{
    screenshot find_tempo_failure
    echo "find_tempo: $*" >&2
    echo "find_tempo: screenshot $out/find_tempo_failure.png" >&2
    exit 1
}

wait_for()
{
    local tries=$(($1 * 10))
    shift

    for _ in $(seq "$tries"); do
        "$@" > /dev/null 2>&1 && return 0
        sleep 0.1
    done

    return 1
}

home="$work/home"
mkdir -p "$home/Documents"

: > "$work/display"
Xvfb -displayfd 3 -screen 0 1920x908x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

HOME="$home" NO_AT_BRIDGE=1 "$driver" launch Spanmark 120 "$app" > "$work/driver.out" 2> "$work/driver.err" &
driver_pid=$!

wait_for 60 grep -q '^window ' "$work/driver.out" || fail "no window: $(cat "$work/driver.err")"
read -r _ window wx wy _ <<< "$(grep '^window ' "$work/driver.out")"

painted()
{
    xdotool mousemove "$((wx + 640))" "$((wy + 430))" mousemove "$((wx + 641))" "$((wy + 431))"
    screenshot find_tempo_start
    local r g
    IFS=, read -r r g <<< "$(/usr/bin/convert "$out/find_tempo_start.png" \
        -format "%[fx:int(255*p{$((wx + 100)),$((wy + 24 + 90))}.r)],%[fx:int(255*p{$((wx + 100)),$((wy + 24 + 90))}.g)]" info:)"
    [ "$g" -gt $((r + 20)) ]
}
wait_for 20 painted || fail "the window was not painted"

# --- Ctrl+T opens Find Tempo.
find_tempo_window()
{
    xdotool search --name '^Find Tempo$' 2> /dev/null | head -n 1
}

open_find_tempo()
{
    xdotool windowfocus --sync "$window" 2> /dev/null || true
    xdotool key --clearmodifiers ctrl+t
    sleep 0.3
    [ -n "$(find_tempo_window)" ]
}
wait_for 20 open_find_tempo || fail "Ctrl+T opened no Find Tempo window"
sleep 1
ft="$(find_tempo_window)"
xdotool windowmove --sync "$ft" 0 0 || true
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$ft")"
fx=$X
fy=$Y
screenshot find_tempo_window

# Window coordinates of the window's buttons at its size (1180 x 760).
ft_click()
{
    xdotool mousemove "$((fx + $1))" "$((fy + $2))" click 1
}
apply_button=(106 726)
copy_button=(265 726)
close_button=(1109 726)

# --- Copy: the report lists 42 BPM first.
copy_report()
{
    ft_click "${copy_button[@]}"
    sleep 0.2
    xclip -o -selection clipboard > "$work/report.txt" 2> /dev/null && grep -q "^1	42.000	34-2	1 of 1 hits	0.00$" "$work/report.txt"
}
wait_for 20 copy_report || fail "Find Tempo's Copy did not give 42 BPM first: $(cat "$work/report.txt" 2> /dev/null)"
cp "$work/report.txt" "$out/find_tempo_report.txt"

# --- Apply to Timeline, then Close.
ft_click "${apply_button[@]}"
sleep 0.5
ft_click "${close_button[@]}"

hidden()
{
    ! xdotool search --onlyvisible --name '^Find Tempo$' > /dev/null 2>&1
}
wait_for 10 hidden || fail "Close left the Find Tempo window visible"

# --- Copy Result in the main window gives the session at 42 BPM.
"$expected_tool" results "$work/expected.txt" 42
copy_result_gives()
{
    xdotool mousemove "$((wx + 475))" "$((wy + 808))" click 1
    sleep 0.2
    xclip -o -selection clipboard > "$work/clipboard.txt" 2> /dev/null && cmp -s "$work/clipboard.txt" "$work/expected.txt"
}
wait_for 20 copy_result_gives || fail "Copy Result after Apply is not the result at 42 BPM:
$(diff "$work/expected.txt" "$work/clipboard.txt" || true)"
screenshot find_tempo_applied

"$driver" close "$window" || fail "could not send the close message"
wait "$driver_pid" || fail "the app did not end after its window was closed"
driver_pid=""

echo "find_tempo: Ctrl+T, Copy (42 BPM first), Apply to Timeline, Close and Copy Result: all as expected"
