#!/usr/bin/env bash
# End to end: the built app on a private virtual display with no window manager, driven as a user
# drives it. A tempo of 96 is typed and committed, Ctrl+Shift+E opens the "Export Tempo Map" save
# dialog, a name without an extension is typed into it, and the file saved as <name>.mid is read
# with Python's mido: its hit markers, meter, SMPTE offset and tempo. No message follows an export
# without notes.
#
#   tempo_map_export.sh <app> <x11-driver> <python3> <check_tempo_map.py> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
python="$3"
checker="$4"
out="$5"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start tempo_map_export "$out" Xvfb xdotool xclip xwd zenity

if ! "$python" -c "import mido" 2> /dev/null; then
    echo "tempo_map_export: python3-mido is missing (scripts/install-deps.sh installs it)"
    exit 77
fi

home="$work/home"
mkdir -p "$home/Documents" "$work/saved"

# A screen whose free area fits the window at its default 1280 x 860.
start_screen 1920 908

launch_app "$home"
wait_painted
# The main component starts below the window's 24-pixel menu bar.
wy=$((wy + 24))

click_at()
{
    xdotool mousemove "$((wx + $1))" "$((wy + $2))" click 1
}

tempo_editor=(765 412)

click_at "${tempo_editor[@]}"
xdotool key ctrl+a
xdotool type --delay 30 "96"
xdotool key Return

# Copy Result by its shortcut: the results of the one 10-second segment at 96 BPM have 16 beats.
has_16_beats()
{
    xclip -o -selection clipboard 2> /dev/null | grep -qx 'Total Beats: 16.00'
}

results_at_96()
{
    xdotool key ctrl+shift+c
    wait_for 2 has_16_beats
}
wait_for 20 results_at_96 || fail "the typed tempo did not reach the results: $(xclip -o -selection clipboard 2> /dev/null)"

dialogs()
{
    xdotool search --name '^Export Tempo Map$' 2> /dev/null || true
}

dialog_open()
{
    [ -n "$(dialogs)" ]
}

# The focus is still in the tempo editor: the shortcut must reach the window, not the editor.
shortcut_opens_dialog()
{
    click_at "${tempo_editor[@]}"
    xdotool key ctrl+shift+e
    wait_for 10 dialog_open
}
wait_for 60 shortcut_opens_dialog || fail "Ctrl+Shift+E opened no save dialog"
dialog="$(dialogs | head -n 1)"

type_into_dialog "$dialog" "$work/saved/cue 1M1" || fail "the save dialog's name field did not take the typed name"
confirm_dialog "$dialog" || fail "the save dialog did not close on Return"

saved="$work/saved/cue 1M1.mid"
wait_for 30 test -s "$saved" || fail "the export wrote no 'cue 1M1.mid' (saved: $(ls -A "$work/saved"))"
wait_for 10 bash -c "[ -z \"\$(xdotool search --name '^Export Tempo Map$' 2> /dev/null)\" ]" || fail "the save dialog did not close"
[ "$(ls -A "$work/saved")" = "cue 1M1.mid" ] || fail "the export left other files: $(ls -A "$work/saved")"

# One 10-second segment at 96 BPM in 4/4 at 24 fps from 00:00:00:00.
cat > "$work/expected.json" << 'JSON'
{
  "hits": [0.0, 10.0],
  "markers": ["Start", "Segment 1"],
  "meters": [{"seconds": 0.0, "numerator": 4, "denominator": 4}],
  "smpte": [0, 0, 0, 0, 0]
}
JSON
"$python" "$checker" "$saved" "$work/expected.json" || fail "mido found the file wrong"

tempo="$("$python" -c "import mido, sys; print([m.tempo for m in mido.MidiFile(sys.argv[1]).tracks[0] if m.type == 'set_tempo'])" "$saved")"
[ "$tempo" = "[625000]" ] || fail "the file's tempos are $tempo µs per quarter, expected [625000] (96 BPM)"

# An export without notes shows no message: the app's only window is its main window. A message
# would follow the writing at once; a copy handled afterwards shows that the app has gone past it.
clear_clipboard
xdotool key ctrl+shift+c
wait_for 20 copied || fail "the main window took no shortcut after the export (is a message open?)"
screenshot tempo_map_export_done
[ -z "$(xdotool search --name '^Export Tempo Map$' 2> /dev/null)" ] || fail "a message followed an export without notes"

close_app

echo "tempo_map_export: Ctrl+Shift+E, the save dialog, 'cue 1M1' saved as 'cue 1M1.mid', read by mido: as expected"
