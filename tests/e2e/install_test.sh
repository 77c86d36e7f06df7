#!/usr/bin/env bash
# End to end, without root: `cmake --install` into a scratch prefix lays Spanmark out as a
# desktop application (program and manual in lib/spanmark, the spanmark command, menu entry,
# icons, AppStream metadata, manual page) with valid desktop and AppStream files; the installed
# command, started by name through PATH from another folder, opens its window, and Help opens
# the installed manual.
#
#   install_test.sh <build folder> <cmake> <x11-driver> <output folder>
set -euo pipefail

build="$1"
cmake="$2"
driver="$3"
out="$4"

fail()
{
    echo "install_test: FAILED: $*" >&2
    exit 1
}

for tool in Xvfb xdotool xwd; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work="$(mktemp -d)"

# shellcheck source=installed_app.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/installed_app.sh"

cleanup()
{
    stop_installed_app
    rm -rf "$work"
}
trap cleanup EXIT

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 \
    || fail "cmake --install failed: $(tail -n 20 "$work/install.log")"

for file in lib/spanmark/Spanmark \
    lib/spanmark/Resources/spanmark_manual.html \
    bin/spanmark \
    share/applications/org.spanmark.Spanmark.desktop \
    share/metainfo/org.spanmark.Spanmark.metainfo.xml \
    share/icons/hicolor/16x16/apps/org.spanmark.Spanmark.png \
    share/icons/hicolor/32x32/apps/org.spanmark.Spanmark.png \
    share/icons/hicolor/48x48/apps/org.spanmark.Spanmark.png \
    share/icons/hicolor/256x256/apps/org.spanmark.Spanmark.png \
    share/icons/hicolor/scalable/apps/org.spanmark.Spanmark.svg \
    share/man/man1/spanmark.1.gz \
    share/doc/spanmark/copyright \
    share/doc/spanmark/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "cmake --install did not install $file"
done

if [ ! -x "$prefix/lib/spanmark/Spanmark" ] || [ ! -x "$prefix/bin/spanmark" ]; then
    fail "the program or its command is not executable"
fi

# Each icon is the size its folder says.
if [ -x /usr/bin/identify ]; then
    for size in 16 32 48 256; do
        actual="$(/usr/bin/identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/org.spanmark.Spanmark.png")"
        [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
    done
fi

if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$prefix/share/applications/org.spanmark.Spanmark.desktop" > "$work/desktop.log" 2>&1 \
        || fail "desktop-file-validate: $(cat "$work/desktop.log")"
    [ ! -s "$work/desktop.log" ] || fail "desktop-file-validate: $(cat "$work/desktop.log")"
else
    echo "install_test: desktop-file-validate is not installed; the menu entry was not validated"
fi

if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.spanmark.Spanmark.metainfo.xml" > "$work/appstream.log" 2>&1 \
        || fail "appstreamcli validate: $(cat "$work/appstream.log")"
else
    echo "install_test: appstreamcli is not installed; the AppStream metadata was not validated"
fi

# The menu entry starts the command the prefix installs, with the icon the prefix installs.
grep -qx 'Exec=spanmark %f' "$prefix/share/applications/org.spanmark.Spanmark.desktop" || fail "the menu entry does not run spanmark"
grep -qx 'Icon=org.spanmark.Spanmark' "$prefix/share/applications/org.spanmark.Spanmark.desktop" || fail "the menu entry's icon is not the installed one"

make_fake_xdg_open
start_screen 1920 1080
launch_installed "$prefix/bin:/usr/bin:/bin"
echo "install_test: the installed spanmark opened a ${app_width}x${app_height} window"

click_help_expecting "$prefix/lib/spanmark/Resources/spanmark_manual.html"
close_app

echo "install_test: installed into $prefix, ran, and opened its manual"
