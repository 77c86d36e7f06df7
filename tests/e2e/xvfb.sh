# A private virtual screen for the end-to-end scripts (sourced, not run): the tests neither
# depend on nor disturb any display they were started with.
#
# The sourcing script sets `work` (a scratch folder it removes), defines `fail`, and calls
# `stop_screen` from its EXIT trap.
# shellcheck shell=bash disable=SC2154 # work comes from the sourcing script

xvfb_pid=""

# start_screen <width> <height>: starts Xvfb with one 24-bit screen of that size and points
# DISPLAY at it.
start_screen()
{
    : > "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb_pid=$!

    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done

    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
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
