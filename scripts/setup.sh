#!/bin/sh
# Installs the Debian 12 packages needed to build, test and run the editor.
# Safe to run again: packages already present are left alone.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config git
qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-tools-dev qt6-tools-dev-tools
qt6-translations-l10n libqt6svg6-dev qt6-image-formats-plugins
libgl-dev libxkbcommon-dev
libonig-dev libqscintilla2-qt6-dev libgif-dev
libgtest-dev libgmock-dev googletest libbenchmark-dev
fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
xvfb xauth x11-apps imagemagick nkf valgrind poppler-utils
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
