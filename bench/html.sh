#!/usr/bin/env bash
# Builds evcheck in Release and measures the HTML report in headless
# Chromium on two generated mods: the full mod of 16 380 events
# (bench/generate_mod.py) and one of 16 380 events with 12 findings each
# (196 560 findings, --findings). For each it prints the file's size, the
# time to the first contentful paint and to the table's first rows, and the
# time a filter takes from the choice of a rule to #shown-count showing its
# count, measured in the page (see bench/html_timing.py). The goals, under
# 15 MB, 1 s and 100 ms for the full mod, are printed beside the figures and
# not enforced.
#
#   bench/html.sh                build into build-bench, best of 3 runs
#   BUILD_DIR=... RUNS=...       another build folder, another number of runs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-3}
. "$root/bench/release_build.sh"
python=python3
# Debian's python3-selenium belongs to the system's python3.
if ! python3 -c 'import selenium' 2>/dev/null && [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi

for mod in full-16380 findings-16380; do
  options=(--events 16380)
  [ "$mod" = findings-16380 ] && options+=(--findings)
  python3 "$root/bench/generate_mod.py" "$work/$mod" "${options[@]}" >/dev/null
  (cd "$work/$mod" && "$build/evcheck" --format=html --lang=en -o "$work/$mod.html") ||
    [ $? -eq 0 ]
done
"$python" "$root/bench/html_timing.py" "$runs" "$work/full-16380.html" "$work/findings-16380.html"
