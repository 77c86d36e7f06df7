#!/usr/bin/env bash
# End to end: Find Tempo as a user reaches it. Ctrl+T opens the Find Tempo window over the new
# session (one segment, 0 to 10 s at 24 fps); its Copy gives the report with 60 BPM first (10 s
# is 10 beats, and the slowest grid that catches the hit is the least likely to by chance); Apply
# to Timeline sets that tempo; Close hides the window; the main window's Copy Result then gives
# exactly the results of the session at 60 BPM.
#
#   find_tempo.sh <app> <x11-driver> <expected-texts-tool> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
expected_tool="$3"
out="$4"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start find_tempo "$out" Xvfb xdotool xclip xwd

home="$work/home"
mkdir -p "$home/Documents"

start_screen 1920 908

launch_app "$home"

wait_painted

# --- Ctrl+T opens Find Tempo.
find_tempo_window()
{
    xdotool search --name '^Find Tempo$' 2> /dev/null | head -n 1
}

find_tempo_open()
{
    [ -n "$(find_tempo_window)" ]
}

# The key again while no window opens (it may reach the window before it takes the keyboard).
open_find_tempo()
{
    xdotool windowfocus --sync "$window" 2> /dev/null || true
    xdotool key --clearmodifiers ctrl+t
    wait_for 5 find_tempo_open
}
wait_for 30 open_find_tempo || fail "Ctrl+T opened no Find Tempo window"
ft="$(find_tempo_window)"

# at_origin: moves the window to the screen's top left corner and is true once it is there.
at_origin()
{
    xdotool windowmove --sync "$ft" 0 0 > /dev/null 2>&1 || true
    eval "$(xdotool getwindowgeometry --shell "$ft")"
    [ "$X" = 0 ] && [ "$Y" = 0 ]
}
wait_for 10 at_origin || fail "the Find Tempo window did not move to the top left corner"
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

# --- Copy: the report lists 60 BPM first (copied again while it does not: the search may still
# be running).
report_lists_60_first()
{
    xclip -o -selection clipboard > "$work/report.txt" 2> /dev/null && grep -q "^1	60.000	24-0	1 of 1 hits	0.1	0.00$" "$work/report.txt"
}

copy_report()
{
    ft_click "${copy_button[@]}"
    wait_for 2 report_lists_60_first
}
wait_for 30 copy_report || fail "Find Tempo's Copy did not give 60 BPM first: $(cat "$work/report.txt" 2> /dev/null)"
cp "$work/report.txt" "$out/find_tempo_report.txt"

# --- Apply to Timeline, then Close (the clicks reach the window in that order); Copy Result
# below shows the tempo applied.
ft_click "${apply_button[@]}"
ft_click "${close_button[@]}"

hidden()
{
    ! xdotool search --onlyvisible --name '^Find Tempo$' > /dev/null 2>&1
}
wait_for 10 hidden || fail "Close left the Find Tempo window visible"

# --- Copy Result in the main window gives the session at 60 BPM.
"$expected_tool" results "$work/expected.txt" 60
wait_for 30 copy_gives "$work/expected.txt" xdotool mousemove "$((wx + 475))" "$((wy + 808))" click 1 \
    || fail "Copy Result after Apply is not the result at 60 BPM:
$(diff "$work/expected.txt" "$work/clipboard.txt" || true)"
screenshot find_tempo_applied

close_app

echo "find_tempo: Ctrl+T, Copy (60 BPM first), Apply to Timeline, Close and Copy Result: all as expected"
