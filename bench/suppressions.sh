#!/usr/bin/env bash
# Builds evcheck in Release and times what suppression comments cost: the
# report, gcc and text on the full generated mod of 16 380 events and on the
# mod of 196 560 findings, as generated and with a comment before every
# event (see bench/suppressions.py).
#
#   bench/suppressions.sh        build into build-bench, best of 5 runs
#   BUILD_DIR=... RUNS=...       another build folder, another number of runs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
. "$root/bench/release_build.sh"
python3 "$root/bench/generate_mod.py" "$work/full-16380" --events 16380
python3 "$root/bench/generate_mod.py" "$work/findings-16380" --events 16380 --findings
python3 "$root/bench/suppressions.py" "$build/evcheck" "$runs" "$work/full-16380" \
  "$work/findings-16380"
