#!/usr/bin/env bash
# Count display benchmark: makes the demo deployment (three days, scripts/make-demo.sh), runs the
# train detector over it, repeats the ZB3 file's minutes into a year of data in a temporary
# folder, and runs count_display_bench on it, which draws the screens at 10 days, a week and a
# day a column (kHz and quality views) and prints each draw's time beside one plain reading
# pass over the same minutes, first with the start-up filters, then with every filter ignored.
#
#   bench/count_display_bench.sh  (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                                  ZEBO_BENCH_ROUNDS, default 3; ZEBO_BENCH_COPIES, default 122)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
rounds=${ZEBO_BENCH_ROUNDS:-3}
copies=${ZEBO_BENCH_COPIES:-122}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF \
         -DZEBO_BUILD_BENCH=ON &&
       cmake --build "$build" --target zebo-cli count_display_bench -j 2; } \
     >"$build/count_display_bench_build.log" 2>&1; then
  tail -n 30 "$build/count_display_bench_build.log"
  echo "count_display_bench: building failed (log: $build/count_display_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
bench="$(pwd)/$build/bench/count_display_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-count-display-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "making the demo deployment and its ZB3 file ..."
ZEBO_BUILD_DIR="$build" scripts/make-demo.sh "$work/demo" >/dev/null
"$cli" process "$work/demo/demo.ZB1" >/dev/null
"$bench" --repeat "$work/demo/demo.ZB3" "$copies" "$work/year.ZB3"
"$bench" "$work/year.ZB3" --rounds "$rounds"
"$bench" "$work/year.ZB3" --rounds "$rounds" --ignore-filters
