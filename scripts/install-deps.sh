#!/usr/bin/env bash
# Installs everything Spanmark needs to build, test and run on Debian 12.
# Idempotent: packages already present are left alone. Needs root (or sudo).
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build pkg-config ccache
    # JUCE 7 (modules, CMake config, juceaide) and the libraries it links
    juce-modules-source
    libx11-dev libxext-dev libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
    # the session file's JSON parser
    libsimdjson-dev
    # tests and benchmarks
    libgtest-dev libbenchmark-dev libavutil-dev
    # the independent reader of the exported tempo maps (tests/session/export/check_tempo_map.py)
    python3-mido
    # the bar map's printable page, printed by a real browser and read back (tests/session/export/check_bar_map_print.py)
    chromium poppler-utils
    # fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
    clang-14 libclang-rt-14-dev
    # GUI and end-to-end tests under a virtual display
    xvfb xauth xdotool x11-apps x11-utils imagemagick xclip zenity xdg-utils procps
    # a desktop settings daemon announcing a HiDPI screen (tests/e2e/app_zoom.sh)
    xsettingsd
    # the Debian package (dpkg-shlibdeps, file) and the checks of it and of the installed files
    dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is installed"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
