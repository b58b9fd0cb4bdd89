#!/usr/bin/env bash
# Runs every test binary whole, in a shuffled order, each in an empty working directory that
# must stay empty: a test that depends on another's leftovers, leaves files behind or waits
# for a dialog fails here. Usage: scripts/test-shuffled.sh [BUILD_DIR] [SEED]
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=$(realpath "${1:-${MIRT_BUILD_DIR:-build}}")
SEED=${2:-${MIRT_SHUFFLE_SEED:-7}}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run_one() {
    local bin=$1 tmp=$2 seed=$3 name dir rc
    name=$(basename "$bin")
    dir="$tmp/$name"
    mkdir -p "$dir"
    (cd "$dir" && timeout -k 10 600 "$bin" --gtest_shuffle --gtest_random_seed="$seed" \
        > "$tmp/$name.log" 2>&1)
    rc=$?
    rm -f "$dir"/core*
    if [ "$rc" -ne 0 ]; then
        echo "FAILED: $name (exit $rc, seed $seed)"
        grep -E '^\[  FAILED  \]|Failure$' "$tmp/$name.log" | head -20
        tail -5 "$tmp/$name.log"
        return 1
    fi
    if [ -n "$(ls -A "$dir")" ]; then
        echo "FAILED: $name left files in its working directory: $(ls -A "$dir" | tr '\n' ' ')"
        return 1
    fi
    echo "passed: $name"
}
export -f run_one

mapfile -t bins < <(find "$BUILD_DIR/tests" -type f -executable -name '*_test' | sort)
printf '%s\n' "${bins[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$tmp" "$SEED" \
    > "$tmp/summary" 2>&1
failed=$(grep -c '^FAILED' "$tmp/summary")
grep -v '^passed' "$tmp/summary"
passed=$(grep -c '^passed' "$tmp/summary")
echo "Every test binary run whole and shuffled with seed $SEED."
echo "Shuffled: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
