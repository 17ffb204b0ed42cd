#!/usr/bin/env bash
# Measures the logged-in face under Xvfb: CPU use while a call rings (its lamps
# blink) and the peak resident memory, for a telephone with a module (default:
# Advance with a 90-key module, line Dsc "CAD  90"). In the same run and over
# the same seconds it measures the floor: lindar-blink-floor, a trivial widget
# program blinking one widget at 20 Hz on the same display.
#   tools/measure_face.sh [BUILD_DIR] [DSC] [SECONDS]
# Needs xvfb-run, nc and ImageMagick's import (for a screenshot); talks to a simulator on 127.0.0.1 only.
set -euo pipefail
cd "$(dirname "$0")/.."
# A display of its own: run again under Xvfb.
if [ -z "${LINDAR_MEASURE_XVFB:-}" ]; then
  LINDAR_MEASURE_XVFB=1 exec xvfb-run -a -s '-screen 0 1600x1000x24' "$0" "$@"
fi
BUILD="${1:-build}"
DSC="${2:-CAD  90}"
SECONDS_MEASURED="${3:-20}"
BIN="$PWD/$BUILD/bin"
WORK="$(mktemp -d -t lindar-measure.XXXXXX)"
trap 'kill "${SIM:-}" "${APP:-}" "${FLOOR:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT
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
"$BIN/lindar-blink-floor" >"$WORK/floor.log" 2>&1 &
FLOOR=$!
sleep 6
echo 'ring 21 0601234567 "Alpha"' | nc -q1 127.0.0.1 6821 >/dev/null
sleep 1
# CPU time in nanoseconds of every thread of a process (the scheduler's own
# account: clock ticks are too coarse for figures below one per cent).
ticks() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
t0="$(ticks "$APP")"; f0="$(ticks "$FLOOR")"; s0="$(date +%s.%N)"
sleep "$SECONDS_MEASURED"
t1="$(ticks "$APP")"; f1="$(ticks "$FLOOR")"; s1="$(date +%s.%N)"
cpu() { awk -v a="$1" -v b="$2" -v s="$s0" -v e="$s1" 'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / (e - s) }'; }
face="$(cpu "$t0" "$t1")"; floor="$(cpu "$f0" "$f1")"
awk -v s="$s0" -v e="$s1" 'BEGIN { printf "over %.1f s:\n", e - s }'
echo "CPU while ringing: $face % of one core"
echo "CPU of the floor (one widget blinking at 20 Hz): $floor % of one core"
awk -v a="$face" -v b="$floor" 'BEGIN { print (a <= b ? "the face costs no more than the floor" : "the face costs more than the floor") }'
grep -E 'VmHWM|VmRSS' "/proc/$APP/status"
# LINDAR_MEASURE_SHOT=file.png keeps a screenshot of the face.
if [ -n "${LINDAR_MEASURE_SHOT:-}" ]; then import -window root "$LINDAR_MEASURE_SHOT"; fi
