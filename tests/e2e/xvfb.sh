# What the end-to-end scripts share (sourced, not run): a private virtual screen, so the tests
# neither depend on nor disturb any display they were started with; the app started on it through
# the X11 driver with a home of its own; waiting, screenshots, and failing with a screenshot.
#
# A script sources this file, calls `e2e_start` (which makes `out` and the scratch folder `work`
# and sets the EXIT trap), and sets `driver` (spanmark_x11_driver) and `app` before `launch_app`.
# The install tests, which set up their own trap, define their own `fail` before sourcing it.
# shellcheck shell=bash disable=SC2154,SC2034 # driver, app and out come from the sourcing script, which uses what it sets

xvfb_pid=""
driver_pid=""
e2e_name="e2e"

# e2e_start <name> <output folder> <tool>...: skips the test (status 77) when a tool is missing;
# makes the output folder and a scratch folder `work`, and ends the app and the screen and removes
# `work` on exit. The name prefixes the messages and the failure screenshot.
e2e_start()
{
    e2e_name="$1"
    out="$2"
    shift 2

    local tool
    for tool in "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "$e2e_name: $tool is missing (scripts/install-deps.sh installs it)"
            exit 77
        fi
    done

    mkdir -p "$out"
    work="$(mktemp -d)"
    trap e2e_cleanup EXIT
}

e2e_cleanup()
{
    if [ -n "$driver_pid" ]; then
        kill "$driver_pid" 2> /dev/null || true
    fi

    stop_screen
    rm -rf "$work"
}

# screenshot <name>: the whole screen as <out>/<name>.png.
screenshot()
{
    mkdir -p "$out"
    xwd -root -silent 2> /dev/null | /usr/bin/convert xwd:- "$out/$1.png" 2> /dev/null || true
}

# fail <message>: takes a screenshot, prints the message and ends the script with status 1.
if ! declare -F fail > /dev/null; then
    fail()
    {
        screenshot "${e2e_name}_failure"
        echo "$e2e_name: $*" >&2
        echo "$e2e_name: screenshot $out/${e2e_name}_failure.png" >&2
        exit 1
    }
fi

# wait_for <seconds> <command...>: runs the command, then again every 0.1 s, until it succeeds;
# false if it has not succeeded when the seconds (wall time, however long each run takes) are up.
wait_for()
{
    local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
    shift

    until "$@" > /dev/null 2>&1; do
        [ "${EPOCHREALTIME//[!0-9]/}" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# viewable <window>: the window and all its ancestors are mapped, so it can be seen.
viewable()
{
    xwininfo -id "$1" 2> /dev/null | grep -q 'Map State: IsViewable'
}

# window_gone <window>: the window no longer exists.
window_gone()
{
    ! xwininfo -id "$1" > /dev/null 2>&1
}

# has_focus <window>: the X keyboard focus is on that window.
has_focus()
{
    local focused
    focused="$(xdotool getwindowfocus 2> /dev/null)" && [ "$((focused))" = "$(($1))" ]
}

# menus_open <count>: that many menus of the menu bar are on the screen (each is a window, which
# JUCE titles "menu").
menus_open()
{
    [ "$(xdotool search --onlyvisible --name '^menu$' 2> /dev/null | wc -l)" = "$1" ]
}

# clear_clipboard: puts a text no test expects on the clipboard, so that a copy is seen to arrive.
clear_clipboard()
{
    printf 'nothing copied' | xclip -selection clipboard > /dev/null 2>&1
}

# copied: something other than clear_clipboard's text is on the clipboard.
copied()
{
    [ "$(xclip -o -selection clipboard 2> /dev/null)" != "nothing copied" ]
}

# clipboard_is <file>: the clipboard holds exactly the file's bytes; what it holds is left in
# $work/clipboard.txt.
clipboard_is()
{
    xclip -o -selection clipboard > "$work/clipboard.txt" 2> /dev/null && cmp -s "$work/clipboard.txt" "$1"
}

# copy_gives <file> <command...>: runs the command, which copies, and waits up to 2 s for the
# clipboard to hold exactly the file's bytes. Called through wait_for, it copies again while the
# clipboard differs: a copy can be handled before the change it should show.
copy_gives()
{
    local expected="$1"
    shift

    "$@"
    wait_for 2 clipboard_is "$expected"
}

# type_into_dialog <window> <text> [key...]: gives the dialog the keyboard (with no window manager
# a window gets it only when given the focus), presses the keys (ctrl+l: the location field of an
# open dialog), replaces the text of the field that has the keyboard with the given text, and waits
# until the field is seen to hold it, copied back through the clipboard. Types it again while it
# does not; false if it never does. The caret is left at the end with nothing selected, as after
# typing.
type_into_dialog()
{
    local dialog="$1" text="$2"
    shift 2
    printf '%s' "$text" > "$work/typed.txt"

    for _ in 1 2 3; do
        xdotool windowfocus --sync "$dialog" || return 1
        clear_clipboard

        if [ $# -gt 0 ]; then
            xdotool key --clearmodifiers "$@"
        fi

        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 "$text"
        xdotool key --clearmodifiers ctrl+a ctrl+c

        if wait_for 10 clipboard_is "$work/typed.txt"; then
            xdotool key --clearmodifiers End
            return 0
        fi
    done

    return 1
}

# confirm_dialog <window>: presses Return in the dialog until it closes: a file dialog can drop a
# Return that comes while it is still completing the typed name. Return is pressed again only
# after 3 s in which the dialog stayed; false if it stays for 30 s.
confirm_dialog()
{
    local dialog="$1"

    for _ in $(seq 10); do
        xdotool windowfocus --sync "$dialog" > /dev/null 2>&1 || return 0
        xdotool key Return
        wait_for 3 window_gone "$dialog" && return 0
    done

    return 1
}

# start_screen <width> <height>: starts Xvfb with one 24-bit screen of that size and points
# DISPLAY at it.
start_screen()
{
    : > "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb_pid=$!

    wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

# stop_screen: ends the screen start_screen started, if it is running.
stop_screen()
{
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2> /dev/null || true
        wait "$xvfb_pid" 2> /dev/null || true
        xvfb_pid=""
    fi
}

# window_reported_or_driver_ended: the driver started as `driver_pid` has reported the app's
# window, or has ended.
window_reported_or_driver_ended()
{
    grep -q '^window ' "$work/driver.out" || ! kill -0 "$driver_pid" 2> /dev/null
}

# wait_for_window: waits up to 60 s for the driver started as `driver_pid` to report the app's
# window; sets window, wx, wy (its top left corner on the screen), ww and wh (its size).
wait_for_window()
{
    wait_for 60 window_reported_or_driver_ended || true

    local line
    line="$(grep '^window ' "$work/driver.out" || true)"

    if [ -z "$line" ]; then
        if kill -0 "$driver_pid" 2> /dev/null; then
            fail "no window within 60 s"
        fi

        fail "the app ended before showing a window: $(cat "$work/driver.err")"
    fi

    read -r _ window wx wy ww wh _ <<< "$line"
}

# launch_app <home> [NAME=value...]: starts the app with that home folder (its settings and
# documents) and the given variables in its environment, and waits for its window (see
# wait_for_window).
launch_app()
{
    local home="$1"
    shift

    : > "$work/driver.out"
    env -u XDG_CONFIG_HOME -u XDG_DOCUMENTS_DIR HOME="$home" NO_AT_BRIDGE=1 "$@" \
        "$driver" launch Spanmark 120 "$app" > "$work/driver.out" 2> "$work/driver.err" &
    driver_pid=$!
    wait_for_window
}

# painted_as <screenshot name>: takes a screenshot and is true when the accent strip under the
# header (below the 24-pixel menu bar) is green, not the black window background.
painted_as()
{
    screenshot "$1"
    local r g
    IFS=, read -r r g <<< "$(/usr/bin/convert "$out/$1.png" \
        -format "%[fx:int(255*p{$((wx + 100)),$((wy + 24 + 90))}.r)],%[fx:int(255*p{$((wx + 100)),$((wy + 24 + 90))}.g)]" info:)"
    [ "$g" -gt $((r + 20)) ]
}

# wait_painted: waits up to 20 s for the window to be painted; the screenshot is
# <out>/<name>_start.png.
wait_painted()
{
    wait_for 20 painted_as "${e2e_name}_start" || fail "the window was not painted"
}

# app_ended: true once the driver, which waits for the app, has ended.
app_ended()
{
    ! kill -0 "$driver_pid" 2> /dev/null
}

# close_app: closes the window as a window manager does; the app must end with status 0.
close_app()
{
    "$driver" close "$window" || fail "could not send the close message"

    # Nothing else happens on the screen meanwhile: the close message alone must end the app.
    wait_for 30 app_ended || fail "the app did not end within 30 s of its window being closed"
    wait "$driver_pid" || fail "the app did not end after its window was closed: $(cat "$work/driver.err")"
    driver_pid=""

    local status
    status="$(awk '/^exit /{ print $2 }' "$work/driver.out")"
    [ "$status" = "0" ] || fail "the app ended with status $status after its window was closed"
}
