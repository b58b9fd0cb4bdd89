#!/usr/bin/env bash
# Installs what is missing, builds, runs the whole test suite, then every test binary whole and
# shuffled; fails when a test changed the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
tree_state() { git status --porcelain 2>/dev/null || true; }
before=$(tree_state)
(cd "${MIRT_BUILD_DIR:-build}" && ctest --output-on-failure -j "$(nproc)")
scripts/test-shuffled.sh "${MIRT_BUILD_DIR:-build}"
if [ "$(tree_state)" != "$before" ]; then
    echo "The tests changed the source tree:"
    git status --short
    exit 1
fi
