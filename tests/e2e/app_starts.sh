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

if ! command -v Xvfb > /dev/null || ! command -v xwd > /dev/null || [ ! -x /usr/bin/convert ]; then
    echo "app_starts: Xvfb, xwd or ImageMagick is missing (scripts/install-deps.sh installs them)"
    exit 77
fi

mkdir -p "$out"
work="$(mktemp -d)"
driver_pid=""

# shellcheck source=xvfb.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

cleanup()
{
    if [ -n "$driver_pid" ]; then kill "$driver_pid" 2> /dev/null || true; fi
    stop_screen
    rm -rf "$work"
}
trap cleanup EXIT

fail()
{
    echo "app_starts: $*" >&2
    exit 1
}

# The colour of one pixel of a PNG, as "R,G,B".
pixel()
{
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# settled_size <window> <want w> <want h>: waits up to 5 s for the window to have that size;
# sets x, y, w and h to its last geometry.
settled_size()
{
    for _ in $(seq 50); do
        eval "$(xdotool getwindowgeometry --shell "$1" 2> /dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$' || true)"
        x="${X:-$x}" y="${Y:-$y}" w="${WIDTH:-$w}" h="${HEIGHT:-$h}"
        if [ "$w" = "$2" ] && [ "$h" = "$3" ]; then
            return 0
        fi
        sleep 0.1
    done

    return 1
}

# check_screen <screen w> <screen h> <window w> <window h> [font folder] [minimum w] [minimum h]
check_screen()
{
    local screen_w="$1" screen_h="$2" want_w="$3" want_h="$4" fonts="${5:-}" min_w="${6:-}" min_h="${7:-}"
    local name="app_${screen_w}x${screen_h}"

    start_screen "$screen_w" "$screen_h"

    if [ -n "$fonts" ]; then
        JUCE_FONT_PATH="$fonts" "$driver" launch Spanmark 60 "$app" > "$work/driver.out" 2> "$work/driver.err" &
    else
        "$driver" launch Spanmark 60 "$app" > "$work/driver.out" 2> "$work/driver.err" &
    fi

    driver_pid=$!

    local line=""
    for _ in $(seq 600); do
        line="$(grep '^window ' "$work/driver.out" || true)"
        [ -n "$line" ] && break
        kill -0 "$driver_pid" 2> /dev/null || break
        sleep 0.1
    done

    [ -n "$line" ] || fail "no window on ${screen_w}x${screen_h}: $(cat "$work/driver.err")"

    local window x y w h
    read -r _ window x y w h _ <<< "$line"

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

    # Without a window manager the first paint can wait for the pointer to move over the window.
    local shot="$out/$name.png" painted=""
    for _ in $(seq 50); do
        xdotool mousemove "$((screen_w / 2))" "$((screen_h / 2))" 2> /dev/null || true
        xdotool mousemove "$((screen_w / 2 + 1))" "$((screen_h / 2 + 1))" 2> /dev/null || true
        sleep 0.1
        xwd -root -silent | /usr/bin/convert xwd:- "$shot"

        # Painted: the accent strip under the header (x 36 in the main component, its bottom
        # card rows, below the 24-pixel menu bar) is green, not the black window background.
        local strip
        strip="$(pixel "$shot" $((x + 100)) $((y + 24 + 90)))"
        IFS=, read -r r g _ <<< "$strip"
        if [ "$g" -gt $((r + 20)) ]; then
            painted=yes
            break
        fi
    done

    [ -n "$painted" ] || fail "the window was not painted (pixel under the header: $strip); see $shot"

    echo "app_starts: ${screen_w}x${screen_h}: window ${w}x${h} at $x,$y; screenshot $shot"

    # Made smaller than its minimum by someone who ignores its size hints, the window grows back.
    if [ -n "$min_w" ]; then
        xdotool windowsize "$window" 600 400
        settled_size "$window" "$min_w" "$min_h" \
            || fail "made 600x400, the window stayed ${w}x${h} instead of growing back to ${min_w}x${min_h}"
        echo "app_starts: made 600x400, the window grew back to ${w}x${h}"
    fi

    "$driver" close "$window" || fail "could not send the close message"

    wait "$driver_pid" || fail "the app did not end after its window was closed: $(cat "$work/driver.err")"
    driver_pid=""

    local status
    status="$(awk '/^exit /{ print $2 }' "$work/driver.out")"
    [ "$status" = "0" ] || fail "the app ended with status $status after its window was closed"

    echo "app_starts: ${screen_w}x${screen_h}: exit status $status"
    stop_screen
}

check_screen 1920 1080 1280 920 "" 976 708
check_screen 1366 768 1280 720

# The narrow screen also runs without system fonts: the window draws with its embedded fonts.
mkdir -p "$work/no-fonts"
check_screen 1024 768 976 720 "$work/no-fonts"

# A screen smaller than the window's minimum: the window fits it, and its content scrolls.
check_screen 800 600 752 552
