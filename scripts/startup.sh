#!/usr/bin/env bash
# Start-up of the main window against an empty Qt dialog, side by side under a virtual X server
# with openbox: the time from the launch to the first paint of the first window, and the
# memory (RSS) then, as the median of RUNS launches each (default 20), taken in turn.
#   scripts/startup.sh [RUNS] [FILE.kvd]
# Needs xvfb-run and openbox (scripts/deps.sh --tools) and a build with the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
file=${2:-}
for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/deps.sh --tools as root)" >&2; exit 1; }
done
for program in build/kelvane build/kelvane_empty_dialog; do
  [ -x "$program" ] || { echo "build first: cmake --build build ($program)" >&2; exit 1; }
done
if [ -z "${KELVANE_IN_XVFB:-}" ]; then
  KELVANE_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

openbox >/dev/null 2>&1 &
trap 'kill $! 2>/dev/null' EXIT
sleep 1

# One launch: "startup_ms=T cpu_ms=C rss_kb=R hwm_kb=H" from the program's first-paint probe.
launch() {
  local t0=${EPOCHREALTIME/./}000
  KELVANE_STARTUP_T0=$t0 "$@" 2>&1 >/dev/null | grep '^startup_ms=' || echo "no report from $1" >&2
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

: >"${TMPDIR:-/tmp}/kelvane-startup-main.$$"
: >"${TMPDIR:-/tmp}/kelvane-startup-empty.$$"
main_log="${TMPDIR:-/tmp}/kelvane-startup-main.$$"
empty_log="${TMPDIR:-/tmp}/kelvane-startup-empty.$$"
# One launch of each first, unmeasured, so that both start from a warm file cache.
launch build/kelvane_empty_dialog >/dev/null
launch build/kelvane ${file:+"$file"} >/dev/null
for _ in $(seq "$runs"); do
  launch build/kelvane_empty_dialog >>"$empty_log"
  launch build/kelvane ${file:+"$file"} >>"$main_log"
done

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | median; }
main_ms=$(field startup_ms "$main_log")
empty_ms=$(field startup_ms "$empty_log")
main_cpu=$(field cpu_ms "$main_log")
empty_cpu=$(field cpu_ms "$empty_log")
main_rss=$(field rss_kb "$main_log")
empty_rss=$(field rss_kb "$empty_log")
rm -f "$main_log" "$empty_log"
awk -v m="$main_ms" -v e="$empty_ms" -v mc="$main_cpu" -v ec="$empty_cpu" \
    -v mr="$main_rss" -v er="$empty_rss" -v n="$runs" 'BEGIN {
  printf "first paint, median of %d: main window %.1f ms, empty dialog %.1f ms: %.2f x (target: at most 1.5 x)\n", n, m, e, m / e
  printf "CPU time to the first paint: main window %.1f ms, empty dialog %.1f ms: %.2f x\n", mc, ec, mc / ec
  printf "RSS at the first paint: main window %.1f MB, empty dialog %.1f MB: %.2f x\n", mr / 1024, er / 1024, mr / er
}'
