#!/usr/bin/env bash
# End to end: a frame rate chosen from the list with the mouse, then one click into the Start
# field and typing: the typed text lands in the field (the click is not lost to the frame-rate
# box), checked through the clipboard. Driven with xdotool on a private virtual display with no
# window manager.
#
#   app_frame_rate_focus.sh <app> <x11-driver> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
out="$3"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start app_frame_rate_focus "$out" Xvfb xdotool xclip xwd

# A screen whose free area fits the window at exactly 1280 x 860, so the controls sit where the
# main component's layout puts them at that size.
start_screen 1920 908

launch_app "$work"
wait_painted
# The main component starts below the window's 24-pixel menu bar.
wy=$((wy + 24))
if [ "$ww" != 1280 ] || [ "$wh" != 860 ]; then
    fail "the window is ${ww}x${wh}, expected 1280x860"
fi

click_at()
{
    xdotool mousemove "$((wx + $1))" "$((wy + $2))" click 1
}

# Centres of the controls at 1280 x 860, and of the list's third rate ("25") once it is open.
fps_combo=(1126 224)
rate_25=(1060 353)
start_editor=(404 224)

# The Start field's text, as copied from it with the keyboard.
start_text()
{
    printf 'nothing copied' | xclip -selection clipboard > /dev/null 2>&1
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2> /dev/null || true
}

for attempt in 1 2; do
    click_at "${fps_combo[@]}"
    sleep 1
    screenshot "app_frame_rate_focus_list_$attempt"
    click_at "${rate_25[@]}"
    sleep 0.5

    # One click into the field, then typing.
    click_at "${start_editor[@]}"
    sleep 0.3
    typed="00:00:0${attempt}:00"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 "$typed"
    sleep 0.3

    copied="$(start_text)"
    [ "$copied" = "$typed" ] || fail "attempt $attempt: typed '$typed' after choosing a rate and clicking the Start field once, but the field holds '$copied'"
    xdotool key Return
    sleep 0.3
done

screenshot app_frame_rate_focus_done
close_app

echo "app_frame_rate_focus: twice, a rate chosen with the mouse, then one click into Start and the typed text is there"
