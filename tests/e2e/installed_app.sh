# Helpers for the tests that run an installed Spanmark (sourced, not run). With xvfb.sh's
# private virtual screen they put a stand-in xdg-open first on the PATH that records what it is asked to
# open, start the installed `spanmark` command and click Help (xvfb.sh's close_app closes it).
#
# The sourcing script sets `work` (a scratch folder it removes), `driver` (spanmark_x11_driver)
# and `out` (a folder for screenshots), defines `fail`, and calls `stop_installed_app` from its
# EXIT trap.
# shellcheck shell=bash disable=SC2154 # work, driver and out come from the sourcing script

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

driver_pid=""
app_window=""

# Help sits in the command row: 743 pixels from the window's left edge (the middle of the fourth
# button) and 52 pixels above its bottom edge, at every window size.
readonly help_from_left=743
readonly help_from_bottom=52

stop_installed_app()
{
    if [ -n "$driver_pid" ]; then
        # The driver's child is the app; a test that fails while it runs ends it here.
        local pid
        for pid in $(pgrep -P "$driver_pid" || true); do
            kill -KILL "$pid" 2> /dev/null || true
        done

        kill "$driver_pid" 2> /dev/null || true
        wait "$driver_pid" 2> /dev/null || true
        driver_pid=""
    fi

    stop_screen
}

# make_fake_xdg_open: $work/fake-bin/xdg-open appends each argument it gets to $work/opened.
make_fake_xdg_open()
{
    mkdir -p "$work/fake-bin"
    : > "$work/opened"
    cat > "$work/fake-bin/xdg-open" << EOF
#!/bin/sh
printf '%s\n' "\$@" >> '$work/opened'
EOF
    chmod +x "$work/fake-bin/xdg-open"
}

# launch_installed <search path>: starts `spanmark` as a desktop launcher would, by name through
# PATH (the fake xdg-open first, then the given folders), from a folder of its own that holds a
# decoy manual, and waits for its window. Sets app_window, app_x, app_y, app_width, app_height.
launch_installed()
{
    local path="$work/fake-bin:$1"
    local elsewhere="$work/elsewhere"

    # Found here only by a program that mistakes the working folder for its own.
    mkdir -p "$elsewhere/Resources"
    echo "decoy" > "$elsewhere/Resources/spanmark_manual.html"

    (cd "$elsewhere" && PATH="$path" exec "$driver" launch Spanmark 60 spanmark) \
        > "$work/driver.out" 2> "$work/driver.err" &
    driver_pid=$!

    wait_for_window
    # shellcheck disable=SC2034 # app_width is for the calling test to report
    app_window="$window" app_x="$wx" app_y="$wy" app_width="$ww" app_height="$wh"

    # The window's class lets a desktop match it to the menu entry (StartupWMClass).
    xdotool search --class '^Spanmark$' | grep -qx "$((app_window))" \
        || fail "the window's class is not Spanmark, so desktops cannot match it to its menu entry"
}

# click_help_expecting <manual path>: clicks Help and waits until the stand-in xdg-open has been
# asked to open exactly that file.
click_help_expecting()
{
    local expected="$1"
    local x=$((app_x + help_from_left))
    local y=$((app_y + app_height - help_from_bottom))

    # A click can arrive before the window takes input; click again until something is opened.
    for attempt in 1 2 3; do
        xdotool mousemove "$x" "$y" click 1
        wait_for 10 test -s "$work/opened" && break
        echo "no document opened $((attempt * 10)) s after clicking Help at $x,$y"
    done

    if [ ! -s "$work/opened" ]; then
        screenshot help-not-opened

        if [ -n "$(xdotool search --name '^Help$' 2> /dev/null || true)" ]; then
            fail "Help showed a message box instead of opening the manual (see $out/help-not-opened.png)"
        fi

        fail "clicking Help at $x,$y opened nothing (see $out/help-not-opened.png)"
    fi

    while read -r opened; do
        [ "$opened" = "$expected" ] || fail "Help opened '$opened', expected '$expected'"
    done < "$work/opened"

    [ -z "$(xdotool search --name '^Help$' 2> /dev/null || true)" ] || fail "Help opened the manual but also showed a message box"
    echo "Help opened $expected"
}
