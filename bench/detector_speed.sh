#!/usr/bin/env bash
# Train detector speed benchmark: simulates a ZB1 file of about 1 GB (and one a quarter as long),
# and for each times one plain decoding pass over the file through the record reader
# (reader_bench's SeekSlot/ReadNext pass, no filters) and the whole detector, ZB1 to ZB2 to ZB3
# (`zebo-cli process`). It reports the clicks a second of the detector, its ratio to the plain
# pass, and the detector's peak memory at both sizes, which must not grow with the file.
#
#   bench/detector_speed.sh   (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                              ZEBO_BENCH_MINUTES, default 170000; ZEBO_BENCH_NOISE, default
#                              600 noise clicks a minute; ZEBO_BENCH_ROUNDS, default 1)
#
# Times are medians over the rounds; processor time (user and system) is given beside the time
# until the command returns, because other work on the machine inflates only the latter. The
# train finder's time a click grows with the density of clicks (more candidate trains stay open
# at once), so the noise rate matters as much as the size. Needs about 5.5 GB of free space in
# TMPDIR (the ZB1 file and its ZB2 file, 40 bytes a click) and takes most of an hour.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-170000}
noise=${ZEBO_BENCH_NOISE:-600}
rounds=${ZEBO_BENCH_ROUNDS:-1}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF \
         -DZEBO_BUILD_BENCH=ON &&
       cmake --build "$build" --target zebo-cli reader_bench -j 2; } \
     >"$build/detector_speed_build.log" 2>&1; then
  tail -n 30 "$build/detector_speed_build.log"
  echo "detector_speed: building failed (log: $build/detector_speed_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
bench="$(pwd)/$build/bench/reader_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-detector-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs a command and sets `wall`, `cpu` (seconds) and `peak` (KB): from /usr/bin/time when
# present, else from the process's own high-water mark in /proc, read until it ends.
measure_run() {
  local a b pid hwm
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%e %U %S %M" -o "$work/usage" "$@" >"$work/out" 2>"$work/err"
    read -r wall u s peak <"$work/usage"
    cpu=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
  else
    a=$(date +%s.%N)
    "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    peak=0
    while kill -0 "$pid" 2>/dev/null; do
      hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
      sleep 0.2
    done
    wait "$pid"
    b=$(date +%s.%N)
    wall=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b - a }')
    cpu=$wall # the child's processor time is not known here
  fi
}

# One size: sets the figures of the file of $1 minutes.
run_size() {
  local mins=$1 dir="$work/Zebo $1" w=() c=() rw=() rc=() zb1
  mkdir -p "$dir"
  "$cli" simulate "$work/card" --minutes "$mins" --noise-rate "$noise" --seed 1 >/dev/null
  "$cli" upload "$work/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo 1234 \
    --out "$dir/dep.ZB1" --yes >/dev/null 2>&1
  rm -rf "$work/card"
  zb1="$dir/dep.ZB1"
  mb=$(( $(stat -c %s "$zb1") / 1048576 ))
  for _ in $(seq "$rounds"); do
    "$bench" "$zb1" --rounds 1 --seeks 1 >"$work/reader"
    rw+=("$(awk '/^SeekSlot\/ReadNext/ { print $4 }' "$work/reader")")
    rc+=("$(awk '/^processor time:/ { print $7 }' "$work/reader")")
    clicks=$(awk '/^file:/ { print $4 }' "$work/reader")
    # The detector alone: the encounter classifier that ends a batch has its own cost.
    measure_run "$cli" process "$zb1" --no-classifier
    w+=("$wall")
    c+=("$cpu")
    rm -f "$dir/dep.ZB3" "$dir/dep.z3m"
  done
  det_wall=$(median "${w[@]}")
  det_cpu=$(median "${c[@]}")
  read_wall=$(median "${rw[@]}")
  read_cpu=$(median "${rc[@]}")
  rm -rf "$dir"
}

report() {
  awk -v label="$1" -v mb="$mb" -v n="$clicks" -v dw="$det_wall" -v dc="$det_cpu" \
    -v rw="$read_wall" -v rc="$read_cpu" -v peak="$peak" 'BEGIN {
    printf "%s: ZB1 %d MB, %d clicks; reader pass %.2f s (%.2f s processor); detector %.1f s" \
      " (%.1f s processor), %.0f clicks/s of processor time, %.1fx the reader pass; peak %.1f MB\n",
      label, mb, n, rw, rc, dw, dc, n / (dc > 0 ? dc : 0.01), dc / (rc > 0 ? rc : 0.001),
      peak / 1024 }'
}

quarter=$((minutes / 4))
echo "ZB1 files of $quarter and $minutes minutes at $noise noise clicks a minute (seed 1)," \
  "$rounds round(s) ..."
run_size "$quarter"
report "quarter"
quarter_peak=$peak
run_size "$minutes"
report "whole"
awk -v a="$quarter_peak" -v b="$peak" 'BEGIN {
  printf "peak memory: %.1f MB at a quarter of the file, %.1f MB at the whole (%+.1f MB)\n",
         a / 1024, b / 1024, (b - a) / 1024 }'
