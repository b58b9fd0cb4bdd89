#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; only what is missing.
set -euo pipefail

PACKAGES=(
    cmake g++ make pkgconf
    qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins libgl-dev fonts-dejavu-core
    qt6-translations-l10n
    firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
    libxlsxwriter-dev libzip-dev libncurses-dev libargon2-dev
    libsqlite3-dev libgtest-dev libgmock-dev
    tmux poppler-utils xterm
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
