#!/usr/bin/env bash
# Click details benchmark: simulates a logger's card (about 1 GB of noise clicks by default),
# uploads it into a ZB1 file, then runs click_export_bench on it: every click exported to
# file_export.txt against one pass of the record reader over the same file, both from the page
# cache.
#
#   bench/click_export_bench.sh   (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                                  ZEBO_BENCH_MINUTES, default 41500; ZEBO_BENCH_NOISE, default
#                                  2500 noise clicks a minute; ZEBO_BENCH_ROUNDS, default 3)
#
# Needs room in TMPDIR for the ZB1 file and about four times its size for the table.
# Target: the export within 3x the reader's pass.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-41500}
noise=${ZEBO_BENCH_NOISE:-2500}
rounds=${ZEBO_BENCH_ROUNDS:-3}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF \
         -DZEBO_BUILD_BENCH=ON &&
       cmake --build "$build" --target zebo-cli click_export_bench -j 2; } \
     >"$build/click_export_bench_build.log" 2>&1; then
  tail -n 30 "$build/click_export_bench_build.log"
  echo "click_export_bench: building failed (log: $build/click_export_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
bench="$(pwd)/$build/bench/click_export_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-click-export-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "simulating $minutes minutes at $noise noise clicks a minute and uploading ..."
"$cli" simulate "$work/card" --minutes "$minutes" --noise-rate "$noise" --seed 1 >/dev/null
mkdir -p "$work/Zebo data" "$work/out"
"$cli" upload "$work/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo 1234 \
  --out "$work/Zebo data/dep.ZB1" --yes >/dev/null 2>&1
rm -rf "$work/card"
zb1="$work/Zebo data/dep.ZB1"
echo "ZB1 file: $(( $(stat -c %s "$zb1") / 1048576 )) MB"
"$bench" "$zb1" "$work/out" --rounds "$rounds"
