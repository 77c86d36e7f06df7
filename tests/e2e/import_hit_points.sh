#!/usr/bin/env bash
# End to end: hit points imported from an EDL as a user imports them, on a private virtual display
# with no window manager. Ctrl+I opens the open dialog; the EDL's full path is typed into it; the
# import window shows the list; its Import button replaces the session; Copy Result then gives
# exactly the results of the imported segments, one block per segment, named after the locators.
#
#   import_hit_points.sh <app> <x11-driver> <expected-texts-tool> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
expected_tool="$3"
out="$4"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start import_hit_points "$out" Xvfb xdotool xclip xwd zenity

home="$work/home"
mkdir -p "$home/Documents" "$work/markers"

# A drop-frame EDL with locators, CR LF line endings, as an editor would send it.
printf '%s\r\n' \
    "TITLE: REEL 5 SPOTTING" \
    "FCM: DROP FRAME" \
    "" \
    "001  AX       V     C        00:00:00;00 00:01:00;00 01:00:00;00 01:01:00;00" \
    "* FROM CLIP NAME: R5_v2.mov" \
    "* LOC: 01:00:03;12 RED     Door slam" \
    "* LOC: 01:00:09;29 GREEN   Kiss" \
    "* LOC: 01:00:20;02 BLUE    Car passes" \
    > "$work/markers/reel5.edl"

start_screen 1920 908

launch_app "$home"
app_pid="$(xdotool getwindowpid "$window")"

click_at()
{
    xdotool mousemove "$((wx + $1))" "$((wy + $2))" click 1
}

copy_result=(475 808)

wait_painted

# Windows titled "Import Hit Points": the open dialog (another process) or the import window (the app's).
titled_windows()
{
    xdotool search --name '^Import Hit Points$' 2> /dev/null || true
}

window_of()
{
    local id
    for id in $(titled_windows); do
        local pid
        pid="$(xdotool getwindowpid "$id" 2> /dev/null || echo "?")"
        if { [ "$1" = app ] && [ "$pid" = "$app_pid" ]; } || { [ "$1" = dialog ] && [ "$pid" != "$app_pid" ]; }; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# --- Ctrl+I: the open dialog; the EDL's path typed into its location field. The key is sent
# again while no dialog appears (the app may still be busy with the click that gave it the focus).
ctrl_i_opens_dialog()
{
    xdotool mousemove "$((wx + 640))" "$((wy + 40))" click 1
    wait_for 20 has_focus "$window" || return 1
    xdotool key ctrl+i
    wait_for 20 window_of dialog
}
ctrl_i_opens_dialog || ctrl_i_opens_dialog || ctrl_i_opens_dialog || fail "Ctrl+I opened no open dialog"
dialog="$(window_of dialog)"
type_into_dialog "$dialog" "$work/markers/reel5.edl" ctrl+l || fail "the open dialog's location field did not take the typed path"
confirm_dialog "$dialog" || fail "the open dialog did not close on Return"

wait_for 30 window_of app || fail "no import window after the file was chosen"
import_window="$(window_of app)"
wait_for 20 viewable "$import_window" || fail "the import window was not shown"
screenshot import_hit_points_window

# --- Import: the button sits 20 pixels inside the window's bottom right corner, left of Cancel
# (each 110 x 36, 10 apart). Clicked again while the window stays (a click can arrive before the
# window has settled at its place).
import_closes_window()
{
    eval "$(xdotool getwindowgeometry --shell "$import_window")"
    xdotool mousemove "$((X + WIDTH - 195))" "$((Y + HEIGHT - 38))" click 1
    wait_for 3 bash -c "! xdotool search --name '^Import Hit Points$' > /dev/null 2>&1"
}
import_closes_window || import_closes_window || import_closes_window || fail "the import window stayed open after Import"

# --- Copy Result gives the imported session's results.
"$expected_tool" import "$work/expected.txt" "$work/markers/reel5.edl"
grep -q -- '--- Kiss ---' "$work/expected.txt" || fail "the expected text names no Kiss segment"

wait_for 20 copy_gives "$work/expected.txt" click_at "${copy_result[@]}" \
    || fail "Copy Result after the import is not the imported session's results:
$(diff "$work/expected.txt" "$work/clipboard.txt" || true)"

[ "$(grep -c '^--- ' "$work/clipboard.txt")" = 2 ] || fail "expected two segments: $(grep '^--- ' "$work/clipboard.txt")"
grep -q -- '^--- Kiss ---$' "$work/clipboard.txt" && grep -q -- '^--- Car passes ---$' "$work/clipboard.txt" \
    || fail "the segments are not named after the locators"
screenshot import_hit_points_done

close_app

echo "import_hit_points: EDL opened with Ctrl+I, imported through the window, Copy Result as expected"
