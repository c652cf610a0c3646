#!/usr/bin/env bash
# Builds evcheck in Release and measures the peak memory of every output
# format on a generated mod of 16 380 events with 12 findings each (196 560
# findings), written through -o and to standard output (see
# bench/findings_memory.py for the figures and the target).
#
#   bench/findings.sh            build into build-bench, highest peak of 3 runs
#   BUILD_DIR=... RUNS=...       another build folder, another number of runs
#
# Exits 1 when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target evcheck -j2; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
python3 "$root/bench/generate_mod.py" "$work/findings-16380" --events 16380 --findings
python3 "$root/bench/findings_memory.py" "$build/evcheck" "$runs" "$work/findings-16380"
