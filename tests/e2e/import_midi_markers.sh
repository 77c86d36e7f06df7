#!/usr/bin/env bash
# End to end: hit points imported from a Standard MIDI File's markers as a user imports them, on a
# private virtual display with no window manager. Ctrl+I opens the open dialog; the file's full
# path is typed into it; the import window shows the markers; its Import button replaces the
# session; Copy Result then gives exactly the results of the imported segments, named after the
# markers.
#
#   import_midi_markers.sh <app> <x11-driver> <expected-texts-tool> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
expected_tool="$3"
out="$4"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start import_midi_markers "$out" Xvfb xdotool xclip xwd zenity

home="$work/home"
mkdir -p "$home/Documents" "$work/markers"

# A marker list as a DAW exports it: format 0, 480 ticks per quarter, SMPTE offset 01:00:00:00 at
# 25 fps, 120 BPM; markers "Start" at 0 and "Door" at 1 s, a cue point "Kiss" at 3 s.
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00\x2f%b' \
    '\x00\xff\x54\x05\x21\x00\x00\x00\x00\x00\xff\x51\x03\x07\xa1\x20\x00\xff\x06\x05Start\x87\x40\xff\x06\x04Door\x8f\x00\xff\x07\x04Kiss\x00\xff\x2f\x00' \
    > "$work/markers/cues.mid"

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

# --- Ctrl+I: the open dialog; the MIDI file's path typed into its location field. The key is sent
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
type_into_dialog "$dialog" "$work/markers/cues.mid" ctrl+l || fail "the open dialog's location field did not take the typed path"
confirm_dialog "$dialog" || fail "the open dialog did not close on Return"

wait_for 30 window_of app || fail "no import window after the file was chosen"
import_window="$(window_of app)"
wait_for 20 viewable "$import_window" || fail "the import window was not shown"
screenshot import_midi_markers_window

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
"$expected_tool" import "$work/expected.txt" "$work/markers/cues.mid"
grep -q -- '--- Kiss ---' "$work/expected.txt" || fail "the expected text names no Kiss segment"

wait_for 20 copy_gives "$work/expected.txt" click_at "${copy_result[@]}" \
    || fail "Copy Result after the import is not the imported session's results:
$(diff "$work/expected.txt" "$work/clipboard.txt" || true)"

[ "$(grep -c '^--- ' "$work/clipboard.txt")" = 2 ] || fail "expected two segments: $(grep '^--- ' "$work/clipboard.txt")"
grep -q -- '^--- Door ---$' "$work/clipboard.txt" && grep -q -- '^--- Kiss ---$' "$work/clipboard.txt" \
    || fail "the segments are not named after the markers"
grep -q -- '^Duration: 2.000 s$' "$work/clipboard.txt" || fail "the cue point is not 2 s after the marker before it"
screenshot import_midi_markers_done

close_app

echo "import_midi_markers: MIDI file opened with Ctrl+I, imported through the window, Copy Result as expected"
