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
runs=${RUNS:-3}
. "$root/bench/release_build.sh"
python3 "$root/bench/generate_mod.py" "$work/findings-16380" --events 16380 --findings
python3 "$root/bench/findings_memory.py" "$build/evcheck" "$runs" "$work/findings-16380"
