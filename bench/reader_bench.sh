#!/usr/bin/env bash
# Record reader benchmark: makes a ZB1 file of about 1 GB with the synthetic logger and the card
# upload in a temporary folder, then runs reader_bench on it, which prints the time to read its
# bytes in 216,000-byte blocks, the time to read every record through SeekSlot/ReadNext with no
# filters, their ratio, two references (the same blocks decoded in a plain loop, and walked with
# one call a record that only moves the position), the peak memory, the mapping, and the cost of
# a seek to a random minute.
# It runs twice: with the file in the page cache, and with its pages dropped before each timing.
# The targets: the reader within 2x the block reads, memory that does not grow with the file,
# and one block read per seek.
#
#   bench/reader_bench.sh     (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                              ZEBO_BENCH_ROUNDS, default 3; ZEBO_BENCH_MINUTES, default 40000;
#                              ZEBO_BENCH_NOISE, default 2500 clicks a minute)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-40000}
noise=${ZEBO_BENCH_NOISE:-2500}
rounds=${ZEBO_BENCH_ROUNDS:-3}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF \
         -DZEBO_BUILD_BENCH=ON &&
       cmake --build "$build" --target zebo-cli reader_bench -j 2; } \
     >"$build/reader_bench_build.log" 2>&1; then
  tail -n 30 "$build/reader_bench_build.log"
  echo "reader_bench: building failed (log: $build/reader_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
bench="$(pwd)/$build/bench/reader_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-reader-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "simulating $minutes minutes at $noise noise clicks a minute and uploading them ..."
"$cli" simulate "$work/card" --minutes "$minutes" --noise-rate "$noise" --seed 1 >/dev/null
mkdir "$work/zebo-out"
"$cli" upload "$work/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo 1234 \
  --out "$work/zebo-out/bench Zebo1234.ZB1" >/dev/null
rm -rf "$work/card"
zb1=$(ls -S "$work"/zebo-out/*.ZB1 | head -n 1)
echo "ZB1 file: $(basename "$zb1"), $(( $(stat -c %s "$zb1") / 1048576 )) MB;" \
  "map file: $(ls "$work"/zebo-out/*.z1m 2>/dev/null | wc -l)"

run() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "peak memory of the whole run (time): %M KB" "$bench" "$zb1" "$@"
  else
    "$bench" "$zb1" "$@"
  fi
}
echo "== from the page cache"
run --rounds "$rounds"
echo "== from the disk (the file's pages dropped from the cache before each timing)"
run --rounds "$rounds" --cold --seeks 200
