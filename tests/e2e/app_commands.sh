#!/usr/bin/env bash
# End to end: the built app driven as a user drives it, on a private virtual display with no
# window manager. The File menu, opened and closed, leaves the window as it was. A tempo is typed
# and committed with Return; Copy Result puts exactly the program's result text on the clipboard;
# Add Hit Point adds a second block to it; Export CSV opens the save dialog, a second click replaces a dialog still open, and the file saved through
# it holds exactly the expected bytes (including a tempo typed for one segment and left by a
# click on another row: it stays with the segment it was typed for); Help hands the manual beside the app to xdg-open (a
# stand-in first on PATH); closing the window while a save dialog is open ends the app cleanly.
#
#   app_commands.sh <app> <x11-driver> <expected-texts-tool> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
expected_tool="$3"
out="$4"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start app_commands "$out" Xvfb xdotool xclip xwd zenity /usr/bin/convert /usr/bin/compare

# The app, with a home of its own (its documents folder is $home/Documents) and a stand-in
# xdg-open that records what it was asked to open.
home="$work/home"
mkdir -p "$home/Documents" "$work/bin" "$work/saved"
cat > "$work/bin/xdg-open" << EOF
#!/bin/sh
printf '%s\n' "\$@" > "$work/xdg-open.args"
EOF
chmod +x "$work/bin/xdg-open"

# A screen whose free area fits the window at exactly its default 1280 x 860, so the controls
# sit where the main component's layout puts them at that size.
start_screen 1920 908

launch_app "$home" PATH="$work/bin:$PATH"
if [ "$ww" != 1280 ] || [ "$wh" != 860 ]; then
    fail "the window is ${ww}x${wh}, expected 1280x860"
fi

# Clicks at a point given in window coordinates. The menu bar takes the window's top 24 pixels
# and the main component the rest (1280 x 836).
click_at()
{
    xdotool mousemove "$((wx + $1))" "$((wy + $2))" click 1
}

# Centres of the controls in the window: those laid out from the top of the main component sit
# 24 pixels lower than in the component, those laid out from its bottom where the window's
# bottom puts them.
bar=24
tempo_editor=(765 $((412 + bar)))
copy_result=(475 808)
export_csv=(609 808)
help_button=(743 808)
add_hit_point=(139 788)
first_row=(100 $((185 + bar)))

wait_painted

# --- A closed menu leaves nothing behind: where the File menu hung, the window shows what it
# showed before, without the pointer passing over it.
menu_area=(0 $((bar + 2)) 260 300)

# menu_area_differs <percent>: more than that part of the menu's area differs from before.
menu_area_differs()
{
    xwd -root -silent 2> /dev/null | /usr/bin/convert xwd:- \
        -crop "${menu_area[2]}x${menu_area[3]}+$((wx + menu_area[0]))+$((wy + menu_area[1]))" +repage "$work/menu_area.png"
    local changed
    changed="$(/usr/bin/compare -metric AE "$work/menu_area_before.png" "$work/menu_area.png" null: 2>&1 || true)"
    awk -v changed="$changed" -v all=$((menu_area[2] * menu_area[3])) -v limit="$1" 'BEGIN { exit !(changed * 100 > limit * all) }'
}

menu_area_as_before()
{
    ! menu_area_differs 0
}

shoot_menu_area_before()
{
    xwd -root -silent 2> /dev/null | /usr/bin/convert xwd:- \
        -crop "${menu_area[2]}x${menu_area[3]}+$((wx + menu_area[0]))+$((wy + menu_area[1]))" +repage "$work/menu_area_before.png"
}

shoot_menu_area_before
click_at 20 $((bar / 2))
wait_for 20 menus_open 1 || fail "a click on File opened no menu"
wait_for 20 menu_area_differs 20 || fail "the open File menu was not seen on the screen"
xdotool key Escape
wait_for 20 menus_open 0 || fail "Escape left the File menu open"
wait_for 10 menu_area_as_before || fail "the closed File menu's image stayed on the window"

# --- Type a tempo and commit it with Return, then copy the results.
click_at "${tempo_editor[@]}"
xdotool key ctrl+a
xdotool type --delay 30 "96"
xdotool key Return

"$expected_tool" results "$work/expected_one.txt" 96

# Copy Result, again while the clipboard differs (the click may be handled before the typed
# text it follows).
wait_for 20 copy_gives "$work/expected_one.txt" click_at "${copy_result[@]}" \
    || fail "the clipboard after Copy Result is not the result text at 96 BPM:
$(diff "$work/expected_one.txt" "$work/clipboard.txt" || true)"

# --- Add a hit point: the results now have two blocks.
click_at "${add_hit_point[@]}"
"$expected_tool" results "$work/expected_two.txt" 96 96

wait_for 20 copy_gives "$work/expected_two.txt" click_at "${copy_result[@]}" \
    || fail "after Add Hit Point, Copy Result did not give two segments' results:
$(diff "$work/expected_two.txt" "$work/clipboard.txt" || true)"
screenshot app_commands_two_segments

# --- Type a tempo for the new segment without completing it, then click the first segment's
# row: the typed tempo stays with the second segment, and the first keeps its own. Copy Result
# shows when the click has been handled.
click_at "${tempo_editor[@]}"
xdotool key ctrl+a
xdotool type --delay 30 "150"
click_at "${first_row[@]}"
"$expected_tool" results "$work/expected_left.txt" 96 150

wait_for 20 copy_gives "$work/expected_left.txt" click_at "${copy_result[@]}" \
    || fail "after a click on the first row, Copy Result did not give the tempo typed for the second:
$(diff "$work/expected_left.txt" "$work/clipboard.txt" || true)"

# --- Export CSV: a save dialog opens; a second click replaces it with a new one.
dialogs()
{
    xdotool search --name '^Export CSV$' 2> /dev/null || true
}

dialog_open()
{
    [ -n "$(dialogs)" ]
}

no_dialog()
{
    [ -z "$(dialogs)" ]
}

click_at "${export_csv[@]}"
wait_for 30 dialog_open || fail "Export CSV opened no save dialog"
# A new dialog process may get the same window id, so dialogs are told apart by their process.
dialog_pids()
{
    local id
    for id in $(dialogs); do
        xdotool getwindowpid "$id" 2> /dev/null || echo "?"
    done
}
first_pid="$(dialog_pids | head -n 1)"

# The dialog may cover the button; move it aside and click again.
xdotool windowmove --sync "$(dialogs | head -n 1)" 1500 0
click_at "${export_csv[@]}"

only_new_dialog()
{
    local pids
    pids="$(dialog_pids)"
    [ "$(printf '%s\n' "$pids" | grep -c .)" = 1 ] && [ "$pids" != "$first_pid" ] && [ "$pids" != "?" ]
}
wait_for 30 only_new_dialog || fail "a second export did not replace the open dialog (dialog processes: $(dialog_pids | tr '\n' ' '), first $first_pid)"
dialog="$(dialogs)"

# Typing a full path into the name field saves there; the name's .txt becomes .csv.
type_into_dialog "$dialog" "$work/saved/cues.txt" || fail "the save dialog's name field did not take the typed path"
confirm_dialog "$dialog" || fail "the save dialog did not close on Return"

wait_for 30 test -s "$work/saved/cues.csv" || fail "the export wrote no cues.csv (saved: $(ls -A "$work/saved"))"
wait_for 10 no_dialog || fail "the save dialog did not close"

"$expected_tool" csv "$work/expected.csv" 96 150
cmp "$work/expected.csv" "$work/saved/cues.csv" \
    || fail "the exported file differs from the expected document:
$(diff "$work/expected.csv" "$work/saved/cues.csv" | cat -A || true)"
[ "$(ls -A "$work/saved")" = "cues.csv" ] || fail "the export left other files: $(ls -A "$work/saved")"
[ -z "$(ls -A "$home/Documents")" ] || fail "the export wrote into the documents folder"

# --- Help: the stand-in xdg-open receives the manual in the Resources folder beside the app.
click_at "${help_button[@]}"
wait_for 10 test -s "$work/xdg-open.args" || fail "Help opened nothing"
manual="$(realpath "$(dirname "$app")")/Resources/spanmark_manual.html"
[ "$(cat "$work/xdg-open.args")" = "$manual" ] \
    || fail "Help opened '$(cat "$work/xdg-open.args")', expected '$manual'"

# --- Close the window while a save dialog is open: the app ends cleanly and the dialog goes.
click_at "${export_csv[@]}"
wait_for 30 dialog_open || fail "Export CSV opened no save dialog the third time"

close_app
wait_for 10 no_dialog || fail "the save dialog outlived the app"
[ "$(ls -A "$work/saved")" = "cues.csv" ] || fail "closing with the dialog open wrote a file"

echo "app_commands: typed tempo, Copy Result, Add Hit Point, Export CSV (dialog replaced, file identical), Help and close with a dialog open: all as expected"
