#!/usr/bin/env bash
# Builds evcheck in Release and measures its language server on the
# generated full mod of 16 380 events (see lsp_latency.py): first
# diagnostics against a console run, the latency from an edit of one file to
# the diagnostics of another, and memory over 1 000 edits. Prints figures;
# asserts none.
#
#   bench/lsp.sh             build into build-bench
#   BUILD_DIR=... EDITS=...  another build folder, another number of edits
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target evcheck -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/generate_mod.py" "$work/full-16380" --events 16380
python3 "$root/bench/lsp_latency.py" "$build/evcheck" "$work/full-16380" --edits "${EDITS:-1000}"
