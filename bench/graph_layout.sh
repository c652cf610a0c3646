#!/usr/bin/env bash
# Times the HTML report's in-page graph layout on the graph of a generated
# mod of 16 380 events: builds evcheck in Release, writes the mod's whole
# graph as DOT, and runs bench/graph_layout.js on it under Node.js (see
# there for the figures).
#
#   bench/graph_layout.sh        build into build-bench, 500 events sampled
#   BUILD_DIR=... SAMPLES=...    another build folder, another sample
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/release_build.sh"
mod=$work/mod-16380
python3 "$root/bench/generate_mod.py" "$mod" --events 16380 >/dev/null
(cd "$mod" && "$build/evcheck" -f gcc --keep-going -o /dev/null --graph="$work/all.dot") ||
  [ $? -eq 1 ]
node "$root/bench/graph_layout.js" "$work/all.dot" "${SAMPLES:-500}"
