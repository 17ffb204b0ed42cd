#!/usr/bin/env bash
# Runs the framing benchmark N times (default 20), each in a fresh process,
# and prints every run's figures and ratios, then the ratios sorted. Shared
# machines swing between runs, so one run says little.
#   tools/framing_ratio.sh [N] [BENCH]
set -euo pipefail
cd "$(dirname "$0")/.."
N="${1:-20}"
BENCH="${2:-build/bench/bench_framing}"
[ -x "$BENCH" ] || { echo "build it first: cmake --build build --target bench_framing" >&2; exit 1; }
runs=$(for _ in $(seq "$N"); do
  "$BENCH" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null | grep '^"BM' |
    awk -F, '{t[$1]=$3} END {
      c=t["\"BM_CutAssembleRead\""]; x=t["\"BM_QXmlStreamReader\""]; m=t["\"BM_MemchrScan\""];
      printf "cut %.0f us  QXmlStreamReader %.1f ms  memchr %.1f us  QXml/cut %.1f  cut/memchr %.2f\n", c/1000, x/1e6, m/1000, x/c, c/m }'
done)
echo "$runs"
echo "QXml/cut sorted:   $(echo "$runs" | awk '{print $(NF-2)}' | sort -n | tr '\n' ' ')"
echo "cut/memchr sorted: $(echo "$runs" | awk '{print $NF}' | sort -n | tr '\n' ' ')"
