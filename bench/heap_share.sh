#!/usr/bin/env bash
# Measures the counted heap's share of a run: builds evcheck twice in
# Release, with the counted heap and with the standard allocation functions
# (EVCHECK_SYSTEM_HEAP), and checks the full generated mod of 16 380 events
# with both. The two reports must be the same.
#
#   bench/heap_share.sh        build into build-bench and build-bench-system, best of 5 runs
#   BUILD_DIR=... RUNS=...     another build folder (the second gets "-system"), runs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-5}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target evcheck -j2 >/dev/null
cmake -S "$root" -B "$build-system" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-DEVCHECK_SYSTEM_HEAP >/dev/null
cmake --build "$build-system" --target evcheck -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/generate_mod.py" "$work/full-16380" --events 16380
python3 -B "$root/bench/heap_share.py" "$build/evcheck" "$build-system/evcheck" "$runs" \
  "$work/full-16380"
