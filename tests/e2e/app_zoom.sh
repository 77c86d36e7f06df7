#!/usr/bin/env bash
# End to end: a desktop whose settings daemon (xsettingsd) announces Xft/DPI 192 starts Spanmark
# at 200 %: on a 1920 x 1080 screen its window fills the screen within the margins (912 x 492
# logical pixels, 1824 x 984 on the screen) and is painted at twice the size. Ctrl+- steps down
# to 175 % and the window is fitted again; Ctrl+0 goes back to the desktop's 200 %; a zoom chosen
# is there again at the next start.
#
#   app_zoom.sh <app> <x11-driver> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
out="$3"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start app_zoom "$out" Xvfb xdotool xwd xsettingsd

settings_pid=""
stop_settings()
{
    if [ -n "$settings_pid" ]; then
        kill "$settings_pid" 2> /dev/null || true
    fi
}
trap 'stop_settings; e2e_cleanup' EXIT

home="$work/home"
mkdir -p "$home"
start_screen 1920 1080

# Xft/DPI is the resolution times 1024.
printf 'Xft/DPI %d\n' $((192 * 1024)) > "$work/xsettingsd.conf"
xsettingsd -c "$work/xsettingsd.conf" > "$work/xsettingsd.log" 2>&1 &
settings_pid=$!
wait_for 20 grep -q 'Took ownership of selection' "$work/xsettingsd.log" \
    || fail "xsettingsd did not take the settings selection: $(cat "$work/xsettingsd.log")"

# window_is <w> <h> <x> <y>: the window has that size and place on the screen (then wx and wy
# are its place).
window_is()
{
    eval "$(xdotool getwindowgeometry --shell "$window" 2> /dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && [ "$X" = "$3" ] && [ "$Y" = "$4" ] || return 1
    wx="$X" wy="$Y"
}

geometry()
{
    xdotool getwindowgeometry "$window" 2> /dev/null | tr '\n' ' '
}

# painted_at <percent> <screenshot name>: the accent strip under the header, 100 logical pixels from the
# left and 90 below the 24-pixel menu bar, is green at that scale.
painted_at()
{
    local scale="$1" px py r g
    px=$((wx + 100 * scale / 100))
    py=$((wy + (24 + 90) * scale / 100))
    screenshot "$2"
    IFS=, read -r r g <<< "$(/usr/bin/convert "$out/$2.png" -format "%[fx:int(255*p{$px,$py}.r)],%[fx:int(255*p{$px,$py}.g)]" info:)"
    [ "$g" -gt $((r + 20)) ]
}

# press <keys>: a key for the main window (a click on the header gives it the keyboard first;
# the key follows the click in the window's queue).
press()
{
    xdotool mousemove "$((wx + 400))" "$((wy + 200))" click 1
    wait_for 20 has_focus "$window" || fail "a click on the header did not give the window the keyboard"
    xdotool key --clearmodifiers "$1"
}

# --- The desktop's 200 %: 960 x 540 logical pixels of screen, the window 912 x 492 within the
# 24-pixel margins, centred.
launch_app "$home"
wait_for 10 window_is 1824 984 48 48 || fail "at the desktop's 200 % the window is $(geometry), expected 1824x984 at 48,48"
wait_for 20 painted_at 200 app_zoom_200 || fail "the window was not painted at 200 %"

# --- Ctrl+-: 175 %. The screen is 1097 x 617 logical pixels: the window 1049 x 569, centred.
press ctrl+minus
wait_for 10 window_is 1836 996 42 42 || fail "after Zoom Out the window is $(geometry), expected 1836x996 at 42,42 (175 %)"
wait_for 10 painted_at 175 app_zoom_175 || fail "the window was not painted at 175 %"

# --- Ctrl+0: back to the desktop's 200 %; Ctrl+- again, then a new start keeps the 175 %.
press ctrl+0
wait_for 10 window_is 1824 984 48 48 || fail "after Actual Size the window is $(geometry), expected the desktop's 200 %"
press ctrl+minus
wait_for 10 window_is 1836 996 42 42 || fail "the second Zoom Out gave $(geometry)"
close_app

grep -q 'zoomPercent.*175' "$home/.config/Spanmark/Spanmark.settings" || fail "the zoom was not kept: $(cat "$home/.config/Spanmark/Spanmark.settings")"
launch_app "$home"
wait_for 10 window_is 1836 996 42 42 || fail "the next start is $(geometry), expected the kept 175 %"
wait_for 20 painted_at 175 app_zoom_175_restarted || fail "the restarted window was not painted at 175 %"
close_app

echo "app_zoom: started at the desktop's 200 % (1824x984), Zoom Out to 175 % refitted, Actual Size back to 200 %, 175 % kept for the next start"
