#!/usr/bin/env bash
# Click display benchmark: makes a short ZB1 file of dense minutes with the synthetic logger and
# the card upload in a temporary folder, then runs click_display_bench on it, which draws the
# screen of the densest minute at 100 ms, 10 ms and 1 ms a pixel in every Y view of the click
# display and prints each draw's time beside the time of reading the same records alone.
#
#   bench/click_display_bench.sh  (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                                  ZEBO_BENCH_ROUNDS, default 5; ZEBO_BENCH_MINUTES, default 6;
#                                  ZEBO_BENCH_NOISE, default 60000 clicks a minute)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-6}
noise=${ZEBO_BENCH_NOISE:-60000}
rounds=${ZEBO_BENCH_ROUNDS:-5}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF \
         -DZEBO_BUILD_BENCH=ON &&
       cmake --build "$build" --target zebo-cli click_display_bench -j 2; } \
     >"$build/click_display_bench_build.log" 2>&1; then
  tail -n 30 "$build/click_display_bench_build.log"
  echo "click_display_bench: building failed (log: $build/click_display_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
bench="$(pwd)/$build/bench/click_display_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-click-display-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "simulating $minutes minutes at $noise noise clicks a minute and uploading them ..."
"$cli" simulate "$work/card" --minutes "$minutes" --noise-rate "$noise" --seed 1 >/dev/null
mkdir "$work/zebo-out"
"$cli" upload "$work/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo 1234 \
  --out "$work/zebo-out/bench Zebo1234.ZB1" >/dev/null
zb1=$(ls -S "$work"/zebo-out/*.ZB1 | head -n 1)
"$bench" "$zb1" --rounds "$rounds"
