#!/usr/bin/env bash
# Builds evcheck in Release and measures it on generated mods: the full mod
# of 16 380 events (the most the event set holds) and of 8 190, the bare
# reverse trigger chain of both sizes, a mod of one event file of about
# 200 MB (15 000 large events), and one of a single line of about 100 MB
# (10 000 events with long descriptions). Prints input bytes, events, wall
# time, peak memory, the time cat takes to read the same files, and the ratios.
#
#   bench/run.sh             build into build-bench, best of 5 runs
#   BUILD_DIR=... RUNS=...   another build folder, another number of runs
#
# Exits 1 when a target is missed (see bench/measure.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
. "$root/bench/release_build.sh"
python3 "$root/bench/generate_mod.py" "$work/full-16380" --events 16380
python3 "$root/bench/generate_mod.py" "$work/full-8190" --events 8190
python3 "$root/bench/generate_mod.py" "$work/chain-16380" --events 16380 --chain-only
python3 "$root/bench/generate_mod.py" "$work/chain-8190" --events 8190 --chain-only
python3 "$root/bench/generate_mod.py" "$work/large-file" --events 15000 --per-file 15000 --large
python3 "$root/bench/generate_mod.py" "$work/long-line" --events 10000 --per-file 10000 --one-line

python3 "$root/bench/measure.py" "$build/evcheck" "$runs" \
  "full-16380=$work/full-16380" "full-8190=$work/full-8190" \
  "chain-16380=$work/chain-16380" "chain-8190=$work/chain-8190" \
  "large-file=$work/large-file" "long-line=$work/long-line"
