#!/usr/bin/env bash
# Installs what is missing, builds, and starts MIRTUZA5 on the company directory that
# MIRTUZA_HOME names (default: ~/MIRTUZA5, outside the build tree).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
BIN="${MIRT_BUILD_DIR:-build}/bin"
export MIRTUZA_HOME=${MIRTUZA_HOME:-$HOME/MIRTUZA5}
if [ ! -x "$BIN/MIRTUZA5" ]; then
    echo "Built: $(ls "$BIN" | tr '\n' ' ')"
    echo "MIRTUZA5 is not part of this build yet."
    exit 0
fi
mkdir -p "$MIRTUZA_HOME"
exec "$BIN/MIRTUZA5" "$@"
