#!/usr/bin/env bash
# Upload benchmark: simulates a card of about 1 GB, then times copying its DATA files with cp
# and uploading them with zebo-cli, and reports both times, their ratio and the upload's peak
# memory. The target: the upload within 2x the copy, in under 50 MB.
#
#   bench/upload_bench.sh     (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                              ZEBO_BENCH_ROUNDS, default 3)
#
# Copy and upload take turns, a few rounds of each, every one starting after `sync` with the
# DATA files in the page cache, so both read the same cached bytes; the ratio is that of the
# medians. Each time is given until the command returns and until its output is on the disk
# (the command and a `sync`).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-41500}
noise=${ZEBO_BENCH_NOISE:-2500}
rounds=${ZEBO_BENCH_ROUNDS:-3}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF &&
       cmake --build "$build" --target zebo-cli -j 2; } >"$build/upload_bench_build.log" 2>&1; then
  tail -n 30 "$build/upload_bench_build.log"
  echo "upload_bench: building zebo-cli failed (log: $build/upload_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-upload-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "simulating $minutes minutes at $noise noise clicks a minute ..."
t0=$(now)
"$cli" simulate "$work/card" --minutes "$minutes" --noise-rate "$noise" --seed 1 >/dev/null
t1=$(now)
# A simulated card is preallocated as a formatted one is: the last DATA file runs on in zeros
# past the data. The upload stops at the data's end, so the copy that sets the pace stops there
# too: the last file is cut just past the blank block that follows the data.
blocks=$(od -An -tu4 --endian=big -j128 -N4 "$work/card/DATA0.DEK" | tr -d ' ')
used=$(((blocks + 1) * 512))
file_bytes=268435456
last=$(((used - 1) / file_bytes))
truncate -s $((used - last * file_bytes)) "$work/card/DATA$last.DEK"
card_bytes=$(cat "$work"/card/DATA*.DEK | wc -c)
echo "card: $(ls "$work"/card/DATA*.DEK | wc -l) DATA files, $((card_bytes / 1048576)) MB," \
  "simulated in $(elapsed "$t0" "$t1") s"

# Runs a command after sync; sets `ran` (until it returns) and `ondisk` (until synced).
timed() {
  sync
  local a b c
  a=$(now)
  "$@"
  b=$(now)
  sync
  c=$(now)
  ran=$(elapsed "$a" "$b")
  ondisk=$(elapsed "$a" "$c")
}

has_time=0
[ -x /usr/bin/time ] && has_time=1
upload() {
  local out="$work/zebo-out/bench Zebo1234 file01.ZB1"
  if [ $has_time -eq 1 ]; then
    /usr/bin/time -o "$work/memory" -f "%M" "$cli" upload "$work/card/DATA0.DEK" \
      --start "2024-06-01 12:00" --zebo 1234 --out "$out" >"$work/upload.log" 2>&1
  else
    "$cli" upload "$work/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo 1234 \
      --out "$out" >"$work/upload.log" 2>&1
  fi
}

cp_ran=() cp_disk=() up_ran=() up_disk=() peak=0
for round in $(seq 1 "$rounds"); do
  mkdir "$work/copy"
  timed cp "$work"/card/DATA*.DEK "$work/copy/"
  cp_ran+=("$ran") cp_disk+=("$ondisk")
  rm -rf "$work/copy"
  mkdir "$work/zebo-out"
  timed upload
  up_ran+=("$ran") up_disk+=("$ondisk")
  if [ $has_time -eq 1 ]; then
    kb=$(tail -n 1 "$work/memory")
    [ "$kb" -gt "$peak" ] && peak=$kb
  fi
  zb1_bytes=$(cat "$work"/zebo-out/*.ZB1 | wc -c)
  files=$(grep -c '^file' "$work/upload.log")
  rm -rf "$work/zebo-out"
  printf "round %d: cp %6s s (to disk %6s s)   upload %6s s (to disk %6s s)\n" "$round" \
    "${cp_ran[-1]}" "${cp_disk[-1]}" "${up_ran[-1]}" "${up_disk[-1]}"
done

echo "upload wrote $files ZB1 file(s), $((zb1_bytes / 1048576)) MB"
cp_m=$(median "${cp_ran[@]}") cp_dm=$(median "${cp_disk[@]}")
up_m=$(median "${up_ran[@]}") up_dm=$(median "${up_disk[@]}")
printf "cp      %6s s   (to disk %6s s)   median of %d\n" "$cp_m" "$cp_dm" "$rounds"
printf "upload  %6s s   (to disk %6s s)   median of %d\n" "$up_m" "$up_dm" "$rounds"
awk -v u="$up_m" -v c="$cp_m" -v ud="$up_dm" -v cd="$cp_dm" \
  'BEGIN { printf "ratio   %6.2f     (to disk %6.2f)\n", u / c, ud / cd }'
if [ $has_time -eq 1 ]; then
  echo "upload peak memory: $((peak / 1024)) MB"
else
  echo "upload peak memory: not measured (/usr/bin/time is not installed)"
fi
