#!/usr/bin/env bash
# Measures the logged-in face under Xvfb: CPU use over 10 s while a call rings
# (its lamps blink) and the peak resident memory, for a telephone with a
# module (default: Advance with a 90-key module, line Dsc "CAD  90").
#   tools/measure_face.sh [BUILD_DIR] [DSC]
# Needs xvfb-run, nc and ImageMagick's import (for a screenshot); talks to a simulator on 127.0.0.1 only.
set -euo pipefail
cd "$(dirname "$0")/.."
# A display of its own: run again under Xvfb.
if [ -z "${LINDAR_MEASURE_XVFB:-}" ]; then
  LINDAR_MEASURE_XVFB=1 exec xvfb-run -a -s '-screen 0 1600x1000x24' "$0" "$@"
fi
BUILD="${1:-build}"
DSC="${2:-CAD  90}"
BIN="$PWD/$BUILD/bin"
WORK="$(mktemp -d -t lindar-measure.XXXXXX)"
trap 'kill "${SIM:-}" "${APP:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT
sed "0,/^Dsc=.*/s//Dsc=$DSC/" data/Scenarios/demo.ini >"$WORK/scenario.ini"
DATA="$WORK/data/K7 Varnostel a.s./Torva Lindar/Lindar"
mkdir -p "$DATA"
printf '[TCP]\nIP=127.0.0.1\nPort=6820\nBroadcast=127.255.255.255\n[USR]\nUser=demo\nPass=1234\nLine=21\nType=PBX\nAutoLogin=1\n' >"$DATA/lindar.ini"
export HOME="$WORK" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
"$BIN/lindar-pbxsim" --address 127.0.0.1 --port 6820 --control-port 6821 --search-listen 127.255.255.255 \
  --scenario "$WORK/scenario.ini" </dev/null >"$WORK/sim.log" 2>&1 &
SIM=$!
"$BIN/lindar" >"$WORK/lindar.log" 2>&1 &
APP=$!
sleep 6
echo 'ring 21 0601234567 "Alpha"' | nc -q1 127.0.0.1 6821 >/dev/null
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$APP/stat"; }
t0="$(ticks)"; s0="$(date +%s.%N)"
sleep 10
t1="$(ticks)"; s1="$(date +%s.%N)"
hz="$(getconf CLK_TCK)"
awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" \
  'BEGIN { printf "CPU while ringing: %.2f %% of one core over %.1f s\n", 100 * (b - a) / hz / (e - s), e - s }'
grep -E 'VmHWM|VmRSS' "/proc/$APP/status"
# LINDAR_MEASURE_SHOT=file.png keeps a screenshot of the face.
if [ -n "${LINDAR_MEASURE_SHOT:-}" ]; then import -window root "$LINDAR_MEASURE_SHOT"; fi
