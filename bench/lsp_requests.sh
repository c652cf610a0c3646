#!/usr/bin/env bash
# Builds evcheck in Release and measures how fast its language server
# answers an editor's requests (hover, definition, call hierarchy, symbols,
# completion) on the generated full mod of 16 380 events (see
# lsp_requests.py). Prints figures; asserts none.
#
#   bench/lsp_requests.sh     build into build-bench
#   BUILD_DIR=... ROUNDS=...  another build folder, another number of rounds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/release_build.sh"
python3 "$root/bench/generate_mod.py" "$work/full-16380" --events 16380 >/dev/null
python3 "$root/bench/lsp_requests.py" "$build/evcheck" "$work/full-16380" --rounds "${ROUNDS:-50}"
