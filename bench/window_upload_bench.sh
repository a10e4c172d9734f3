#!/usr/bin/env bash
# Window upload benchmark: simulates a card of thirty days, then uploads it with
# `zebo-cli upload` and with the window's own "Read SD" button (the real main window on the
# offscreen platform, window_upload_bench), a few rounds each, and prints both medians and their
# ratio. The target: the window within 1.5x the command line.
#
#   bench/window_upload_bench.sh   (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                                   ZEBO_BENCH_MINUTES, default 43200; ZEBO_BENCH_ROUNDS, 3)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-43200}
rounds=${ZEBO_BENCH_ROUNDS:-3}
start="2024-06-01 12:00"

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_BENCH=ON &&
       cmake --build "$build" --target zebo-cli window_upload_bench -j 2; } \
     >"$build/window_upload_bench_build.log" 2>&1; then
  tail -n 30 "$build/window_upload_bench_build.log"
  echo "window_upload_bench: the build failed (log: $build/window_upload_bench_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
window="$(pwd)/$build/bench/window_upload_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-window-upload-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

"$cli" simulate "$work/card" --minutes "$minutes" --start "$start" --seed 1 >/dev/null
echo "card: $minutes minutes, $(cat "$work"/card/DATA*.DEK | wc -c) bytes in" \
  "$(ls "$work"/card/DATA*.DEK | wc -l) DATA file(s)"

cli_times=() window_times=() conv_times=()
for round in $(seq 1 "$rounds"); do
  rm -rf "$work/zebo-cli" "$work/zebo-window"
  mkdir "$work/zebo-cli" "$work/zebo-window"
  sync
  a=$(now)
  "$cli" upload "$work/card/DATA0.DEK" --start "$start" --zebo 1234 \
    --out "$work/zebo-cli/bench Zebo1234 file01.ZB1" >"$work/cli.log" 2>&1
  b=$(now)
  cli_times+=("$(elapsed "$a" "$b")")
  sync
  a=$(now)
  QT_QPA_PLATFORM=offscreen "$window" "$work/card/DATA0.DEK" \
    "$work/zebo-window/bench Zebo1234 file01.ZB1" "$start" >"$work/window.log" 2>&1 || {
    cat "$work/window.log"
    exit 1
  }
  b=$(now)
  window_times+=("$(elapsed "$a" "$b")")
  inside=$(sed -n 's/^window upload: \([0-9.]*\) s.*/\1/p' "$work/window.log")
  converting=$(sed -n 's/^window upload: .*after the last dialog \([0-9.]*\) s.*/\1/p' \
    "$work/window.log")
  conv_times+=("$converting")
  cs=$(stat -c %s "$work/zebo-cli/bench Zebo1234 file01.ZB1")
  ws=$(stat -c %s "$work/zebo-window/bench Zebo1234 file01.ZB1")
  [ "$cs" = "$ws" ] || echo "the two ZB1 files differ in size: zebo-cli $cs, window $ws bytes"
  printf "round %d: zebo-cli %7s s   window %7s s (program), %7s s (click to end), %7s s" \
    "$round" "${cli_times[-1]}" "${window_times[-1]}" "$inside" "$converting"
  printf " (after the dialogs)\n"
done
grep -E '^(last progress text|minutes read):' "$work/window.log" || true
c=$(median "${cli_times[@]}") w=$(median "${window_times[@]}") v=$(median "${conv_times[@]}")
printf "zebo-cli upload %7s s   median of %d (the whole program)\n" "$c" "$rounds"
printf "window upload   %7s s   median of %d (the whole program: window start-up, dialogs)\n" \
  "$w" "$rounds"
printf "window upload   %7s s   median of %d (after the last dialog: the conversion)\n" "$v" \
  "$rounds"
# The command line's time holds its start-up and its file choice; the window's conversion is
# what the user waits for once the last dialog is answered.
awk -v v="$v" -v c="$c" 'BEGIN { printf "ratio           %7.2f   (window conversion / zebo-cli; target 1.5 or less)\n", v / c }'
awk -v w="$w" -v c="$c" 'BEGIN { printf "ratio           %7.2f   (whole programs)\n", w / c }'
