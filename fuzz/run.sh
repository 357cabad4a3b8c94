#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, each in a fresh corpus folder, and
# prints how many inputs each ran. Any finding stops the script with the target's report.
#   fuzz/run.sh BUILD_FOLDER SECONDS_PER_TARGET [libFuzzer options...]
set -euo pipefail
build=${1:?build folder of a -DKELVANE_FUZZ=ON build}
seconds=${2:-8}
here=$(cd "$(dirname "$0")" && pwd)
shift 2 || shift $#
# The window target writes its files under TMPDIR: a RAM disk keeps the syncs cheap.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "$work/$name"
  # Seeds of a target, where it has some, are read but never written.
  seeds=()
  [ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
       "$@" "$work/$name" "${seeds[@]}" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* . 2>/dev/null || true
    echo "$name: finding (input copied to the current folder)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  echo "$name: $runs inputs in ${seconds}s, no finding"
done
