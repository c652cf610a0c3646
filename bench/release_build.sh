# Sourced by the benchmark scripts after root is set: builds evcheck in
# Release into BUILD_DIR (default build-bench) and makes a scratch folder,
# removed on exit. Sets build and work; shows the build's output only when
# it fails, since the figures are what a benchmark prints.
build=${BUILD_DIR:-$root/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" --target evcheck -j2; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
