#!/usr/bin/env bash
# End to end: one Spanmark per user, so that two never write the same kept session and settings
# over each other. With one instance running, a second start naming a session file ends by
# itself with status 0, and the running instance opens that file (its title names it) in its one
# window; a second start with no file ends too and changes nothing.
#
#   single_instance.sh <app> <x11-driver> <expected-texts-tool> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
expected_tool="$3"
out="$4"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start single_instance "$out" Xvfb xdotool xprop

home="$work/home"
mkdir -p "$home/Documents"
start_screen 1920 1080

launch_app "$home"
wait_painted

window_title()
{
    LC_ALL=C.UTF-8 xprop -id "$window" -notype WM_NAME 2> /dev/null | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p'
}

title_is()
{
    [ "$(window_title)" = "$1" ]
}

# second_start [file]: starts the app again with the same home; it must end within 30 s, status 0.
second_start()
{
    local status=0
    env -u XDG_CONFIG_HOME -u XDG_DOCUMENTS_DIR HOME="$home" NO_AT_BRIDGE=1 timeout 30 "$app" "$@" \
        > "$work/second.out" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "the second start ended with status $status: $(cat "$work/second.out")"
}

second_start
title_is "Spanmark" || fail "a second start without a file changed the title to '$(window_title)'"

"$expected_tool" session "$work/Cue 9.spanmark" 101
second_start "$work/Cue 9.spanmark"
title="Spanmark — Cue 9.spanmark"
wait_for 20 title_is "$title" || fail "the running instance did not open the file (title '$(window_title)')"

windows="$(xdotool search --onlyvisible --name '^Spanmark' 2> /dev/null | wc -l)"
[ "$windows" = 1 ] || fail "$windows windows named Spanmark, expected 1"

close_app
echo "single_instance: a second start handed its file to the running instance and ended; one window, titled '$title'"
