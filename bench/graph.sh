#!/usr/bin/env bash
# Builds evcheck in Release and times the event graphs a person draws of a
# large mod: an SVG of the neighbourhood of one event (--graph-focus, depth
# 2) of a generated mod of 16 380 events, and the SVGs of the largest
# connected parts (--graph-components) of every folder of ../shared/corpus
# that is present, also as DOT alone. Each time is the best of RUNS runs of
# the gcc format with --keep-going, dot's drawing included.
#
#   bench/graph.sh               build into build-bench, best of 3 runs
#   BUILD_DIR=... RUNS=...       another build folder, another number of runs
#
# The corpus is only read: each run happens in a scratch folder of links to
# a corpus folder's inputs, which gets the run log. Exits 1 when the focused
# graph takes 2 s or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-3}
corpus=$root/../shared/corpus
. "$root/bench/release_build.sh"
evcheck=$build/evcheck

# The best wall time of the runs, in seconds, of evcheck in folder $1 with
# the remaining arguments; the graphs go into $1/out, emptied before each.
best_time() {
  local folder=$1 best="" start end took
  shift
  for _ in $(seq "$runs"); do
    rm -rf "$folder/out" && mkdir "$folder/out"
    start=$(date +%s.%N)
    (cd "$folder" && "$evcheck" -f gcc --keep-going -o /dev/null "$@" 2>"$work/stderr") ||
      [ $? -eq 1 ]
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" -eq 1 ]; then best=$took; fi
  done
  echo "$best"
}

# What a graph run left: how many pictures, how many DOT files not drawn.
drawn() {
  echo "$(find "$1/out" -name '*.svg' | wc -l) svg, $(find "$1/out" -name '*.dot' | wc -l) dot not drawn"
}

mod=$work/mod-16380
python3 "$root/bench/generate_mod.py" "$mod" --events 16380 >/dev/null
# An event in the middle of the mod's trigger chain.
focused=$(best_time "$mod" --graph=out/focus.svg --graph-focus=108190)
printf 'focused SVG, generated 16 380 events: %.2f s (goal under 2 s), %s\n' "$focused" "$(drawn "$mod")"
status=0
if [ "$(echo "$focused >= 2" | bc)" -eq 1 ]; then status=1; fi

if [ -d "$corpus" ]; then
  for folder in "$corpus"/*/; do
    name=$(basename "$folder")
    run=$work/corpus-$name
    mkdir "$run"
    for entry in "$folder"*; do ln -s "$entry" "$run/"; done
    # The run with the parts as DOT alone, then drawn: the rest is dot's.
    took=$(best_time "$run" --graph=out/part.dot --graph-components)
    printf 'components DOT, %s: %.2f s\n' "$name" "$took"
    took=$(best_time "$run" --graph=out/part.svg --graph-components)
    printf 'components SVG, %s: %.2f s, %s\n' "$name" "$took" "$(drawn "$run")"
  done
fi
exit $status
