#!/usr/bin/env bash
# Installs what is missing, builds, and starts MIRTUZA5 on the company directory that
# MIRTUZA_HOME names (default: ~/MIRTUZA5, outside the build tree, so that a clean rebuild
# never touches a company's data). The first run there creates the configuration tables, the
# work database and the main database (embedded engine) and shows the administrator's
# password once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
BIN="$(pwd)/${MIRT_BUILD_DIR:-build}/bin"
export MIRTUZA_HOME=${MIRTUZA_HOME:-$HOME/MIRTUZA5}
mkdir -p -m 700 "$MIRTUZA_HOME"
exec "$BIN/MIRTUZA5" "$@"
