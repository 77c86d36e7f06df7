#!/usr/bin/env bash
# End to end: on virtual displays of three sizes the built app opens one window titled
# "Spanmark", fitted and centred on the screen, paints it, and ends with status 0 when the window
# is closed the way a window manager closes it. With no window manager to honour its size
# limits, a window made smaller than its minimum size grows back to it. Screenshots go into the
# output folder.
#
#   app_starts.sh <app> <x11-driver> <output-folder>
set -euo pipefail

app="$1"
driver="$2"
out="$3"

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
e2e_start app_starts "$out" Xvfb xdotool xwd /usr/bin/convert
mkdir -p "$work/home"

# size_is <window> <w> <h>: the window has that size; sets x, y, w and h to its geometry.
size_is()
{
    eval "$(xdotool getwindowgeometry --shell "$1" 2> /dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$' || true)"
    x="${X:-$x}" y="${Y:-$y}" w="${WIDTH:-$w}" h="${HEIGHT:-$h}"
    [ "$w" = "$2" ] && [ "$h" = "$3" ]
}

# settled_size <window> <want w> <want h>: waits up to 20 s for the window to have that size; sets
# x, y, w and h to its last geometry.
settled_size()
{
    wait_for 20 size_is "$@"
}

# check_screen <screen w> <screen h> <window w> <window h> [font folder] [minimum w] [minimum h]
check_screen()
{
    local screen_w="$1" screen_h="$2" want_w="$3" want_h="$4" fonts="${5:-}" min_w="${6:-}" min_h="${7:-}"
    local name="app_${screen_w}x${screen_h}"

    start_screen "$screen_w" "$screen_h"

    if [ -n "$fonts" ]; then
        launch_app "$work/home" JUCE_FONT_PATH="$fonts"
    else
        launch_app "$work/home"
    fi

    local x="$wx" y="$wy" w="$ww" h="$wh"

    # The first map can report a size the window is still changing from under load; the size that
    # counts is the one it settles at.
    settled_size "$window" "$want_w" "$want_h" \
        || fail "window is ${w}x${h} on ${screen_w}x${screen_h}, expected ${want_w}x${want_h}"

    # Never larger than the screen, and centred on it.
    if [ "$w" -gt "$screen_w" ] || [ "$h" -gt "$screen_h" ]; then
        fail "window is ${w}x${h}, larger than the ${screen_w}x${screen_h} screen"
    fi

    if [ "$x" != "$(((screen_w - want_w) / 2))" ] || [ "$y" != "$(((screen_h - want_h) / 2))" ]; then
        fail "window is at $x,$y on ${screen_w}x${screen_h}, not centred"
    fi

    [ "$(xdotool search --name '^Spanmark$' | wc -l)" = "1" ] || fail "expected exactly one window titled Spanmark"

    local shot="$out/$name.png"
    wait_for 20 painted_as "$name" || fail "the window was not painted; see $shot"

    echo "app_starts: ${screen_w}x${screen_h}: window ${w}x${h} at $x,$y; screenshot $shot"

    # Made smaller than its minimum by someone who ignores its size hints, the window grows back.
    if [ -n "$min_w" ]; then
        xdotool windowsize "$window" 600 400
        settled_size "$window" "$min_w" "$min_h" \
            || fail "made 600x400, the window stayed ${w}x${h} instead of growing back to ${min_w}x${min_h}"
        echo "app_starts: made 600x400, the window grew back to ${w}x${h}"
    fi

    close_app
    echo "app_starts: ${screen_w}x${screen_h}: exit status 0"
    stop_screen
}

check_screen 1920 1080 1280 920 "" 976 708
check_screen 1366 768 1280 720

# The narrow screen also runs without system fonts: the window draws with its embedded fonts.
mkdir -p "$work/no-fonts"
check_screen 1024 768 976 720 "$work/no-fonts"

# A screen smaller than the window's minimum: the window fits it, and its content scrolls.
check_screen 800 600 752 552
