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
e2e_start app_frame_rate_focus "$out" Xvfb xdotool xclip xwd /usr/bin/convert /usr/bin/compare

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

# The part of the window the open list covers below the box: x, y, width, height. The list is
# drawn inside the window, so it is seen on the screen, not as a window of its own.
list_area=(1030 250 190 450)

# list_area_shot <file>: that part of the screen as an image.
list_area_shot()
{
    xwd -root -silent 2> /dev/null | /usr/bin/convert xwd:- \
        -crop "${list_area[2]}x${list_area[3]}+$((wx + list_area[0]))+$((wy + list_area[1]))" +repage "$1"
}

# changed_percent: how much of the list's area differs from $work/closed.png, in percent.
changed_percent()
{
    list_area_shot "$work/area.png"
    local changed
    changed="$(/usr/bin/compare -metric AE "$work/closed.png" "$work/area.png" null: 2>&1 || true)"
    awk -v changed="$changed" -v all=$((list_area[2] * list_area[3])) 'BEGIN { printf "%d\n", changed * 100 / all }'
}

list_shown()
{
    [ "$(changed_percent)" -ge 50 ]
}

list_gone()
{
    [ "$(changed_percent)" -le 5 ]
}

# The Start field's text, as copied from it with the keyboard.
start_text()
{
    clear_clipboard
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_for 20 copied || true
    xclip -o -selection clipboard 2> /dev/null || true
}

for attempt in 1 2; do
    list_area_shot "$work/closed.png"
    click_at "${fps_combo[@]}"
    wait_for 20 list_shown || fail "attempt $attempt: a click on the frame-rate box opened no list ($(changed_percent) % of its area changed)"
    screenshot "app_frame_rate_focus_list_$attempt"
    click_at "${rate_25[@]}"
    wait_for 20 list_gone || fail "attempt $attempt: the list stayed open after a rate was chosen ($(changed_percent) % of its area differs)"

    # One click into the field, then typing; the keys follow the click in the window's queue.
    click_at "${start_editor[@]}"
    wait_for 20 has_focus "$window" || fail "attempt $attempt: the window did not take the keyboard on a click into Start"
    typed="00:00:0${attempt}:00"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 "$typed"

    copied="$(start_text)"
    [ "$copied" = "$typed" ] || fail "attempt $attempt: typed '$typed' after choosing a rate and clicking the Start field once, but the field holds '$copied'"
    xdotool key Return
done

screenshot app_frame_rate_focus_done
close_app

echo "app_frame_rate_focus: twice, a rate chosen with the mouse, then one click into Start and the typed text is there"
