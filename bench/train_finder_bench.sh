#!/usr/bin/env bash
# Train finder benchmark: simulates a deployment, makes its ZB2 file once, then times the train
# finder alone over it (zebo-cli process with the ZB2 file kept and used again) against reading
# the same bytes with cat, at two lengths of deployment, and reports the time a click, the peak
# memory and how the time grows with the file. Reading the cached bytes takes a fraction of the
# finder's time: the finder's work is the tracking, one pass of every train over every click.
#
#   bench/train_finder_bench.sh   (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                                  ZEBO_BENCH_MINUTES, default 2880; ZEBO_BENCH_NOISE, default
#                                  600 noise clicks a minute; ZEBO_BENCH_ROUNDS, default 3)
#
# Targets: memory that does not grow with the file (under 50 MB), and time that grows with the
# clicks and no faster (the longer deployment within 2.4x the time of the half as long one).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-2880}
noise=${ZEBO_BENCH_NOISE:-600}
rounds=${ZEBO_BENCH_ROUNDS:-3}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF &&
       cmake --build "$build" --target zebo-cli -j 2; } >"$build/train_finder_bench_build.log" 2>&1; then
  tail -n 30 "$build/train_finder_bench_build.log"
  echo "train_finder_bench: building zebo-cli failed (log: $build/train_finder_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-finder-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

has_time=0
[ -x /usr/bin/time ] && has_time=1

# Makes the ZB2 file of a deployment of $1 minutes in folder $2 (its name holds "Zebo").
prepare() {
  local mins=$1 dir=$2
  mkdir -p "$dir/Zebo data"
  "$cli" simulate "$dir/card" --minutes "$mins" --noise-rate "$noise" --seed 1 >/dev/null
  "$cli" upload "$dir/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo 1234 \
    --out "$dir/Zebo data/dep.ZB1" --yes >/dev/null 2>&1
  rm -rf "$dir/card"
  "$cli" process "$dir/Zebo data/dep.ZB1" --keep-zb2 >/dev/null 2>&1
}

# Times the train finder on the ZB2 file in $1; sets `finder` (median seconds until it returns),
# `cpu` (median processor seconds, which other work on the machine does not inflate), `readtime`,
# `memory` (peak KB) and `clicks`.
measure() {
  local dir=$1 zb2="$1/Zebo data/dep.ZB2" f=() u=() r=() a b
  memory=0
  for _ in $(seq "$rounds"); do
    a=$(now); cat "$zb2" >/dev/null; b=$(now); r+=("$(elapsed "$a" "$b")")
    a=$(now)
    if [ "$has_time" = 1 ]; then
      /usr/bin/time -f "%M %U %S" -o "$dir/usage" "$cli" process "$dir/Zebo data/dep.ZB1" \
        --keep-zb2 --UseZB2 >"$dir/summary" 2>/dev/null
      memory=$(cut -d' ' -f1 "$dir/usage")
      u+=("$(awk '{ printf "%.2f", $2 + $3 }' "$dir/usage")")
    else
      "$cli" process "$dir/Zebo data/dep.ZB1" --keep-zb2 --UseZB2 >"$dir/summary" 2>/dev/null
    fi
    b=$(now); f+=("$(elapsed "$a" "$b")")
  done
  finder=$(median "${f[@]}")
  cpu=$( [ "${#u[@]}" -gt 0 ] && median "${u[@]}" || echo "$finder")
  readtime=$(median "${r[@]}")
  clicks=$(cut -f6 "$dir/summary")
}

half=$((minutes / 2))
echo "simulating and preparing $half and $minutes minutes at $noise noise clicks a minute ..."
prepare "$half" "$work/half"
prepare "$minutes" "$work/full"

measure "$work/half"
half_finder=$finder half_cpu=$cpu half_clicks=$clicks half_memory=$memory
measure "$work/full"
zb2_mb=$(( $(wc -c <"$work/full/Zebo data/dep.ZB2") / 1048576 ))

echo "half: $half_clicks clicks, train finder $half_finder s ($half_cpu s processor)," \
  "peak ${half_memory} KB"
echo "full: $clicks clicks in a ${zb2_mb} MB ZB2 file, reading it $readtime s," \
  "train finder $finder s ($cpu s processor), peak ${memory} KB"
awk -v f="$cpu" -v c="$clicks" -v h="$half_cpu" -v hc="$half_clicks" 'BEGIN {
  printf "train finder: %.1f us of processor time a click; twice the deployment took %.2fx the time for %.2fx the clicks\n",
         1e6 * f / c, f / h, c / hc }'
