#!/usr/bin/env bash
# End to end: sessions kept and brought back, driven with xdotool as a user would, on a private
# virtual display with no window manager and a home of its own.
#   1. A session is built by typing (two hit points, tempos typed into the editor).
#   2. Ctrl+S saves it through the save dialog (zenity); the title names the file; Ctrl+Q quits.
#   3. A new start reopens it by itself; after Ctrl+N, File > Open Recent opens it again: Copy
#      Result gives the same bytes.
#   4. An edit, then SIGKILL once the kept copy holds it; a new start brings the session back by
#      itself, with its file and the edit unsaved.
#   5. That session with its unsaved changes: Quit asks; Cancel keeps the app; Quit again with
#      Don't Save ends it.
#
#   sessions.sh <app> <x11-driver> <expected-texts-tool> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
expected_tool="$3"
out="$4"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start sessions "$out" Xvfb xdotool xclip xwd xprop zenity

# The app's own home: its documents folder, and its data folder (.config/Spanmark) with the
# kept session and the recent list.
home="$work/home"
mkdir -p "$home/Documents" "$work/saved"
kept="$home/.config/Spanmark/last-session.spanmark"

# A 1920 x 1080 screen: the window fits at 1280 x 920, centred. The menu bar (24 pixels) sits at
# its top and the main component below it.
start_screen 1920 1080

bar=24

start_app()
{
    launch_app "$home"
    [ "$ww" = 1280 ] && [ "$wh" = 920 ] || fail "the window is ${ww}x${wh}, expected 1280x920"
    wait_painted
}

# Clicks at a point of the main component (below the bar).
click_at()
{
    xdotool mousemove "$((wx + $1))" "$((wy + bar + $2))" click 1
}

tempo_editor=(765 412)

type_tempo()
{
    click_at "${tempo_editor[@]}"
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    xdotool key Return
}

# The window's title as UTF-8 (JUCE writes WM_NAME as UTF8_STRING; xdotool drops the em dash).
window_title()
{
    LC_ALL=C.UTF-8 xprop -id "$window" -notype WM_NAME 2> /dev/null | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p'
}

title_is()
{
    [ "$(window_title)" = "$1" ]
}

# results_are <file>: Copy Result by its shortcut gives exactly the file's bytes (again while it
# does not, for up to 20 s).
results_are()
{
    wait_for 20 copy_gives "$1" xdotool key ctrl+shift+c
}

# Opens the File menu and picks its item by keyboard: n downs from the top, then the keys given.
file_menu()
{
    local downs="$1"
    shift
    xdotool mousemove "$((wx + 20))" "$((wy + bar / 2))" click 1
    wait_for 20 menus_open 1 || fail "a click on File opened no menu"

    # The menu takes no keyboard: the keys go to the main window in order, and from it to the menu.
    for _ in $(seq "$downs"); do
        xdotool key Down
    done
    xdotool key "$@"
}

app_ended()
{
    grep -q '^exit ' "$work/driver.out"
}

# --- 1. Build a session by typing: tempo 96, a new hit point with Ctrl+Return, tempo 150. Copy
# Result shows when each step has been taken, before the next one starts.
start_app
type_tempo 96
"$expected_tool" results "$work/expected_typed.txt" 96
results_are "$work/expected_typed.txt" || fail "the typed tempo is not in the results:
$(diff "$work/expected_typed.txt" "$work/clipboard.txt" || true)"

xdotool key ctrl+Return
"$expected_tool" results "$work/expected_added.txt" 96 96
results_are "$work/expected_added.txt" || fail "Ctrl+Return added no hit point:
$(diff "$work/expected_added.txt" "$work/clipboard.txt" || true)"

type_tempo 150
"$expected_tool" results "$work/expected_saved.txt" 96 150
results_are "$work/expected_saved.txt" \
    || fail "the typed session's results are not as expected:
$(diff "$work/expected_saved.txt" "$work/clipboard.txt" || true)"

# --- 2. Ctrl+S: the save dialog, a name typed without the extension; the title names the file.
xdotool key ctrl+s
dialog_open()
{
    [ -n "$(xdotool search --name '^Save Session$' 2> /dev/null || true)" ]
}
wait_for 30 dialog_open || fail "Ctrl+S opened no save dialog"
dialog="$(xdotool search --name '^Save Session$' | head -n 1)"
type_into_dialog "$dialog" "$work/saved/Cue 7" || fail "the save dialog's name field did not take the typed name"
confirm_dialog "$dialog" || fail "the save dialog did not close on Return"

saved="$work/saved/Cue 7.spanmark"
wait_for 30 test -s "$saved" || fail "the save wrote no 'Cue 7.spanmark' (saved: $(ls -A "$work/saved"))"
title="Spanmark — Cue 7.spanmark"
wait_for 10 title_is "$title" || fail "the title is '$(window_title)', expected '$title'"
head -c 200 "$saved" | grep -q '"spanmark-session"' || fail "the saved file is not a session: $(head -c 200 "$saved")"
cp "$saved" "$work/saved_copy.spanmark"
screenshot sessions_saved

# Ctrl+Q with nothing unsaved quits at once.
click_at "${tempo_editor[@]}"
xdotool key ctrl+q
wait_for 20 app_ended || fail "Ctrl+Q did not quit a saved session"
wait "$driver_pid" || true
driver_pid=""
[ "$(awk '/^exit /{ print $2 }' "$work/driver.out")" = 0 ] || fail "the app did not end cleanly: $(cat "$work/driver.out")"

# --- 3. A new start reopens the session the last run left; File > Open Recent opens it again.
start_app
wait_for 10 title_is "$title" || fail "a new start did not reopen the saved session (title '$(window_title)')"
results_are "$work/expected_saved.txt" || fail "a new start did not reopen the saved session's hit points"

# A new session first, so that the title shows when Open Recent has opened the file.
xdotool key ctrl+n
wait_for 10 title_is "Spanmark" || fail "New Session left the title '$(window_title)'"

# File: New Session, Open Session…, Open Recent; Right opens it at its first entry.
file_menu 3 Right Return
wait_for 10 title_is "$title" || fail "Open Recent did not open the session (title '$(window_title)')"
results_are "$work/expected_saved.txt" \
    || fail "the reopened session's Copy Result text differs:
$(diff "$work/expected_saved.txt" "$work/clipboard.txt" || true)"
screenshot sessions_reopened

# --- 4. An edit (the second hit point, selected as saved, gets 111), SIGKILL once the kept copy
# holds it.
# Under a sanitizer build a just-opened window can miss the first click, so the edit is tried twice.
edit_marks_title()
{
    type_tempo "$1"
    wait_for 10 title_is "$title •"
}
edit_marks_title 111 || edit_marks_title 111 || fail "an edit did not mark the title (title '$(window_title)')"
wait_for 30 grep -qE '"tempoBpm": *111(\.0*)?[,} ]' "$kept" || fail "the kept session did not get the edit: $(cat "$kept" 2> /dev/null)"
app_pid="$(pgrep -P "$driver_pid" | head -n 1)"
[ -n "$app_pid" ] || fail "the app's process was not found"
kill -KILL "$app_pid"
wait "$driver_pid" || true
driver_pid=""
test -s "$kept" || fail "no kept session in $kept"

start_app
"$expected_tool" results "$work/expected_edited.txt" 96 111
results_are "$work/expected_edited.txt" \
    || fail "a new start did not bring the edit back:
$(diff "$work/expected_edited.txt" "$work/clipboard.txt" || true)"
title_is "$title •" || fail "the reopened session should name its file with the unsaved mark, but the title is '$(window_title)'"

# --- 5. The reopened session with its unsaved edit: Quit asks; Cancel stays, Don't Save quits.

question_open()
{
    [ -n "$(xdotool search --name '^Spanmark$' 2> /dev/null || true)" ]
}

question_closed()
{
    ! question_open
}

xdotool key ctrl+q
wait_for 10 question_open || fail "Quit with unsaved changes did not ask"
screenshot sessions_question
xdotool key Escape
wait_for 10 question_closed || fail "Cancel did not close the question"
! app_ended || fail "the app ended although Quit was cancelled"
title_is "$title •" || fail "Cancel changed the title to '$(window_title)'"

xdotool key ctrl+q
wait_for 10 question_open || fail "the second Quit did not ask"
xdotool key d
wait_for 20 app_ended || fail "Don't Save did not end the app"
wait "$driver_pid" || true
driver_pid=""
[ "$(awk '/^exit /{ print $2 }' "$work/driver.out")" = 0 ] || fail "the app did not end cleanly: $(cat "$work/driver.out")"

# Don't Save left the file as it was saved in step 2.
cmp -s "$saved" "$work/saved_copy.spanmark" || fail "Don't Save changed the saved file"

echo "sessions: typed, saved through the dialog, reopened at start and through Open Recent (Copy Result identical), reopened with the unsaved edit after SIGKILL, Quit asked: Cancel stayed, Don't Save quit"
