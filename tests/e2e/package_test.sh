#!/usr/bin/env bash
# End to end, on this machine: builds the Debian package, checks its control fields (and lintian,
# when installed), installs it with dpkg, starts the installed `spanmark` on a virtual screen,
# clicks Help and checks that the installed manual is what opens, closes the window, then purges
# the package and checks that nothing it installed is left behind.
#
# dpkg needs root: run by anyone else the test is skipped (status 77). It never leaves the
# package installed, whatever step fails; a copy installed before it started is left alone (the
# test is skipped).
#
#   package_test.sh <build folder> <cpack> <version> <x11-driver> <output folder>
set -euo pipefail

build="$1"
cpack="$2"
version="$3"
driver="$4"
out="$5"

package="spanmark"

fail()
{
    echo "package_test: FAILED: $*" >&2
    exit 1
}

skip()
{
    echo "package_test: SKIPPED: $*"
    exit 77
}

if [ "$(id -u)" -ne 0 ]; then
    skip "installing a package with dpkg needs root; run the tests as root to include this one"
fi

for tool in dpkg dpkg-deb dpkg-query flock Xvfb xdotool xwd; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work="$(mktemp -d)"
installed=""

# shellcheck source=installed_app.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/installed_app.sh"

# dpkg_done <argument...>: runs dpkg; true unless it failed because another program holds its
# lock, with dpkg's status in dpkg_status.
dpkg_done()
{
    dpkg_status=0
    dpkg "$@" > "$work/dpkg.log" 2>&1 || dpkg_status=$?
    [ "$dpkg_status" = 0 ] || ! grep -qi "lock" "$work/dpkg.log"
}

# Runs dpkg, waiting up to 10 minutes while another program (apt, another test) holds its lock.
dpkg_waiting()
{
    wait_for 600 dpkg_done "$@" && [ "$dpkg_status" = 0 ]
}

package_status()
{
    dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2> /dev/null || true
}

cleanup()
{
    stop_installed_app

    if [ -n "$installed" ]; then
        echo "package_test: purging the package the failed test installed"
        dpkg_waiting --purge "$package" || echo "package_test: could not purge $package: $(cat "$work/dpkg.log")" >&2
    fi

    rm -rf "$work"
}
trap cleanup EXIT

# One run at a time on a machine: the package is installed system-wide.
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
lock="$lock_dir/spanmark-package-test.lock"
exec 9> "$lock"
flock -w 600 9 || fail "another run of this test has held $lock for 10 minutes"

case "$(package_status)" in
    "" | "un "*) ;;
    *) skip "$package is already on this machine ($(package_status)); the test installs and purges its own copy, so remove it first: dpkg --purge $package" ;;
esac

#===================================================================================================
# Build the package.
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" > "$work/cpack.log" 2>&1 \
    || fail "cpack failed: $(tail -n 20 "$work/cpack.log")"

arch="$(dpkg --print-architecture)"
deb="$work/package/${package}_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack did not make $(basename "$deb"); it made: $(ls "$work/package")"

field()
{
    dpkg-deb --field "$deb" "$1"
}

[ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)', not 'Name <address>'"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the package has no long description"

# dpkg-shlibdeps found the linked libraries; the ones JUCE opens at run time are named by hand.
depends="$(field Depends)"
for dependency in libc6 libstdc++6 libfreetype6 libpng16-16 libx11-6 libxext6 xdg-utils; do
    [[ ", $depends," == *", $dependency"[\ ,]* ]] || fail "Depends lacks $dependency: $depends"
done

dpkg-deb --contents "$deb" > "$work/contents"
grep -q ' \./usr/share/doc/spanmark/copyright$' "$work/contents" || fail "the package has no copyright file"

if command -v lintian > /dev/null; then
    # lintian would rather not run as root, and says so; that is not a finding.
    lintian --fail-on error,warning --display-info "$deb" > "$work/lintian.log" 2>&1 \
        || fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
    echo "package_test: lintian: no errors or warnings; $(grep -c '^[IPOXN]:' "$work/lintian.log" || true) notes"
else
    echo "package_test: lintian is not installed; the package was not checked with it"
fi

#===================================================================================================
# Install it.
installed=yes
dpkg_waiting --install "$deb" || fail "dpkg --install failed: $(cat "$work/dpkg.log")"
[ "$(package_status)" = "ii " ] || fail "after dpkg --install the package is '$(package_status)', not installed"

dpkg-query --listfiles "$package" | sort > "$work/files"

for file in /usr/lib/spanmark/Spanmark \
    /usr/lib/spanmark/Resources/spanmark_manual.html \
    /usr/bin/spanmark \
    /usr/share/applications/org.spanmark.Spanmark.desktop \
    /usr/share/metainfo/org.spanmark.Spanmark.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/org.spanmark.Spanmark.png \
    /usr/share/icons/hicolor/32x32/apps/org.spanmark.Spanmark.png \
    /usr/share/icons/hicolor/48x48/apps/org.spanmark.Spanmark.png \
    /usr/share/icons/hicolor/256x256/apps/org.spanmark.Spanmark.png \
    /usr/share/icons/hicolor/scalable/apps/org.spanmark.Spanmark.svg \
    /usr/share/man/man1/spanmark.1.gz \
    /usr/share/doc/spanmark/copyright; do
    grep -qx "$file" "$work/files" || fail "the package does not list $file"
    [ -f "$file" ] || fail "$file is not on the machine after installing"
done

if [ ! -x /usr/lib/spanmark/Spanmark ] || [ ! -x /usr/bin/spanmark ]; then
    fail "the program or its command is not executable"
fi

#===================================================================================================
# Run it the way the menu entry does, and ask for Help.
make_fake_xdg_open
start_screen 1920 1080
launch_installed /usr/bin:/bin
echo "package_test: the installed spanmark opened a ${app_width}x${app_height} window"

click_help_expecting /usr/lib/spanmark/Resources/spanmark_manual.html
screenshot installed-app
close_app
stop_installed_app

#===================================================================================================
# Remove and purge it; nothing it installed may stay.
dpkg_waiting --remove "$package" || fail "dpkg --remove failed: $(cat "$work/dpkg.log")"
dpkg_waiting --purge "$package" || fail "dpkg --purge failed: $(cat "$work/dpkg.log")"
installed=""

[ "$(package_status)" = "" ] || [[ "$(package_status)" == "un "* ]] \
    || fail "after dpkg --purge the package is '$(package_status)'"

# Every file must be gone; a folder may stay only while it holds something that is not ours
# (other packages' files, caches their triggers write).
left=()
while read -r path; do
    if [ -L "$path" ] || [ -f "$path" ]; then
        left+=("$path")
    elif [ -d "$path" ] && [ -z "$(ls -A "$path")" ]; then
        left+=("$path/")
    fi
done < "$work/files"

for folder in /usr/lib/spanmark /usr/share/doc/spanmark; do
    [ ! -e "$folder" ] || left+=("$folder/")
done

[ ${#left[@]} -eq 0 ] || fail "left behind after purging: ${left[*]}"

echo "package_test: $(basename "$deb") installed $(wc -l < "$work/files") paths, ran, opened its manual, and purged cleanly"
