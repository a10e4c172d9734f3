#!/usr/bin/env bash
# Data export benchmark: simulates a year of logging (porpoise trains and sporadic noise), turns
# it into a ZB3 file with the card upload and the train detector, then runs export_bench on it:
# the detection-positive minutes by the hour exported to a text file against one pass of the
# record reader with the same filters over the same file, both from the page cache.
#
#   bench/export_bench.sh   (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                            ZEBO_BENCH_MINUTES, default 525600, a year; ZEBO_BENCH_NOISE,
#                            default 20 noise clicks a minute; ZEBO_BENCH_ROUNDS, default 3)
#
# Target: the export within 1.5x the reader's pass.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-525600}
noise=${ZEBO_BENCH_NOISE:-20}
rounds=${ZEBO_BENCH_ROUNDS:-3}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF \
         -DZEBO_BUILD_BENCH=ON &&
       cmake --build "$build" --target zebo-cli export_bench -j 2; } \
     >"$build/export_bench_build.log" 2>&1; then
  tail -n 30 "$build/export_bench_build.log"
  echo "export_bench: building failed (log: $build/export_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
bench="$(pwd)/$build/bench/export_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-export-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "simulating $minutes minutes at $noise noise clicks a minute, uploading and processing ..."
"$cli" simulate "$work/card" --minutes "$minutes" --noise-rate "$noise" --seed 1 >/dev/null
mkdir -p "$work/Zebo data" "$work/out"
"$cli" upload "$work/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo 1234 \
  --out "$work/Zebo data/dep.ZB1" --yes >/dev/null 2>&1
rm -rf "$work/card"
"$cli" process "$work/Zebo data/dep.ZB1" >/dev/null 2>&1
rm -f "$work/Zebo data/dep.ZB1"
zb3="$work/Zebo data/dep.ZB3"
echo "ZB3 file: $(( $(stat -c %s "$zb3") / 1048576 )) MB"
"$bench" "$zb3" "$work/out" --rounds "$rounds"
