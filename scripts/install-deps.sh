#!/bin/sh
# Installs the Debian packages that the build, the programs and the tests need,
# only those that are missing.
set -e
PACKAGES="g++ cmake ninja-build pkg-config
qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev
qt6-multimedia-dev qt6-serialport-dev libsimpleini-dev libxlsxwriter-dev libjpeg-dev libsodium-dev
postgresql postgresql-client fonts-noto-cjk qt6-translations-l10n libgtest-dev libgmock-dev libbenchmark-dev
libpq-dev libsqlite3-dev
xdg-utils poppler-utils unzip"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
