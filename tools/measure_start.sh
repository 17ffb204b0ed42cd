#!/usr/bin/env bash
# Time from making the program's windows to the logged-in face on screen,
# against a plain widget window, under Xvfb (a real X server).
#   tools/measure_start.sh [BUILD_DIR]     (default build-rel, else build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-rel}"
[ -x "$BUILD/bench/bench_startup" ] || BUILD=build
TMP="$(mktemp -d -t lindar-start.XXXXXX)"
trap 'rm -rf "$TMP"' EXIT
export HOME="$TMP" XDG_RUNTIME_DIR="$TMP/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1600x1000x24' "$BUILD/bench/bench_startup" \
  --benchmark_counters_tabular=true "$@"
