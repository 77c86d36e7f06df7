#!/usr/bin/env bash
# End to end: the bar map as a user reaches it. Ctrl+B opens the Bar Map window over the new
# session (one segment, 0 to 10 s at 24 fps, 120 BPM in 4/4: five whole bars, and the hit at
# 10 s starts bar 6); its Copy puts the table on the clipboard exactly; Escape hides the window.
#
#   bar_map.sh <app> <x11-driver> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
out="$3"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start bar_map "$out" Xvfb xdotool xclip xwd

home="$work/home"
mkdir -p "$home/Documents"

start_screen 1920 908

launch_app "$home"

wait_painted

# --- Ctrl+B opens the Bar Map window.
bar_map_window()
{
    xdotool search --onlyvisible --name '^Bar Map$' 2> /dev/null | head -n 1
}

is_open()
{
    [ -n "$(bar_map_window)" ]
}

open_bar_map()
{
    xdotool windowfocus --sync "$window" 2> /dev/null || true
    xdotool key --clearmodifiers ctrl+b
    wait_for 2 is_open
}
wait_for 20 open_bar_map || fail "Ctrl+B opened no Bar Map window"
bm="$(bar_map_window)"
xdotool windowmove --sync "$bm" 0 0 || true
eval "$(xdotool getwindowgeometry --shell "$bm")"
bx=$X
by=$Y

# The Copy button's centre at the window's size (1100 x 720).
copy_button=(71 682)

printf '%s\n' \
    $'Bar\tMeter\tTempo\tClick\tTimecode\tFeet+Frames\tHits' \
    $'1\t4/4\t120.000\t12-0\t00:00:00:00\t0+00\tStart @ 1.00' \
    $'2\t4/4\t120.000\t12-0\t00:00:02:00\t3+00\t' \
    $'3\t4/4\t120.000\t12-0\t00:00:04:00\t6+00\t' \
    $'4\t4/4\t120.000\t12-0\t00:00:06:00\t9+00\t' \
    $'5\t4/4\t120.000\t12-0\t00:00:08:00\t12+00\t' \
    $'6\t4/4\t120.000\t12-0\t00:00:10:00\t15+00\tSegment 1 @ 1.00' | head -c -1 > "$work/expected.txt"

copy_gives_the_table()
{
    xdotool mousemove "$((bx + copy_button[0]))" "$((by + copy_button[1]))" click 1
    xclip -o -selection clipboard > "$work/clipboard.txt" 2> /dev/null && cmp -s "$work/clipboard.txt" "$work/expected.txt"
}
wait_for 20 copy_gives_the_table || fail "the Bar Map's Copy did not give the table:
$(diff "$work/expected.txt" "$work/clipboard.txt" || true)"
cp "$work/clipboard.txt" "$out/bar_map_copy.txt"
screenshot bar_map_window

# --- Escape hides the window (the table has the keyboard focus).
hidden()
{
    [ -z "$(bar_map_window)" ]
}

escape_closes()
{
    xdotool windowfocus --sync "$bm" 2> /dev/null || true
    xdotool key --clearmodifiers Escape
    wait_for 2 hidden
}
wait_for 20 escape_closes || fail "Escape left the Bar Map window visible"

close_app

echo "bar_map: Ctrl+B, Copy (the table of six bars) and Escape: all as expected"
