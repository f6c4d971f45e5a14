#!/usr/bin/env bash
# Installs the Debian packages the console, its simulators and its tests need.
# Each package is checked with dpkg first, so a second run installs nothing.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev libqt5charts5-dev
    qtmultimedia5-dev libqt5multimedia5-plugins qtconnectivity5-dev qtdeclarative5-dev
    qttools5-dev qttools5-dev-tools libqt5sql5-sqlite libqt5sql5-psql postgresql python3
    qml-module-qtquick2 qml-module-qtquick-window2 libqt5x11extras5-dev
    libx11-dev libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    fonts-wqy-microhei qttranslations5-l10n
    qtbase5-private-dev libgooglepinyin0-dev libssl-dev
    qml-module-qt-labs-folderlistmodel
    xvfb xauth x11-utils xcompmgr
    sqlite3 poppler-utils
    libpulse-dev pulseaudio pulseaudio-utils
    librsvg2-bin espeak-ng lame sox
    clang libclang-rt-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
