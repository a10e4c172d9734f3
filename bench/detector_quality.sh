#!/usr/bin/env bash
# Detection quality benchmark: simulates deployments (a week each, several seeds), runs the
# train detector over each, and compares, minute by minute, the minutes with simulated porpoise,
# dolphin and sonar trains (the simulator's truth.tsv) with the minutes that hold ZB3 trains of
# quality Mod or Hi of the matching class (NBHF, 'Dolphins', sonar): recall and false-positive
# rate, per seed and over all seeds. It also counts the simulated trains that have any train
# clicks in the ZB3 file, and the ZB3 train clicks that lie in no simulated train (noise).
#
#   bench/detector_quality.sh   (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                                ZEBO_BENCH_MINUTES, default 10080; ZEBO_BENCH_SEEDS, default
#                                "1 2"; ZEBO_BENCH_NOISE, default 20 noise clicks a minute;
#                                ZEBO_BENCH_ZEBO, default 1234: the logger's number, which sets
#                                the hardware generation of its envelope byte: 300 gives
#                                generation 0, 450 generation 1, 1234 generation 2)
#
# The scoring is bench/detector_quality.awk. Nothing here is a pass/fail test: the table is for
# reading beside the detector's rules.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-10080}
seeds=${ZEBO_BENCH_SEEDS:-"1 2"}
noise=${ZEBO_BENCH_NOISE:-20}
zebo=${ZEBO_BENCH_ZEBO:-1234}

mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF &&
       cmake --build "$build" --target zebo-cli -j 2; } >"$build/detector_quality_build.log" 2>&1; then
  tail -n 30 "$build/detector_quality_build.log"
  echo "detector_quality: building zebo-cli failed (log: $build/detector_quality_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
score="$(pwd)/bench/detector_quality.awk"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-quality-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "deployments of $minutes minutes at $noise noise clicks a minute, seeds $seeds, Zebo $zebo" \
  "(commit $(git rev-parse --short HEAD 2>/dev/null || echo '?'))"
for seed in $seeds; do
  dir="$work/seed$seed"
  mkdir -p "$dir/Zebo data"
  "$cli" simulate "$dir/card" --minutes "$minutes" --noise-rate "$noise" --seed "$seed" \
    --zebo "$zebo" >/dev/null
  "$cli" upload "$dir/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo "$zebo" \
    --out "$dir/Zebo data/dep.ZB1" --yes >/dev/null 2>&1
  "$cli" process "$dir/Zebo data/dep.ZB1" >/dev/null 2>"$dir/process.log" ||
    { cat "$dir/process.log" >&2; exit 1; }
  "$cli" dump "$dir/Zebo data/dep.ZB3" --no-filters >"$dir/dump.tsv"
  awk -v seed="$seed" -v sums="$work/sums" -f "$score" "$dir/card/truth.tsv" "$dir/dump.tsv"
  rm -rf "$dir"
done

# All seeds together.
awk -F'\t' '
  $2 == "noise" { clicks += $3; noiseClicks += $4; trains += $5; noiseTrains += $6; next }
  { k = $2; if (!(k in tp)) order[++n] = k
    tp[k] += $3; fn[k] += $4; fp[k] += $5; tn[k] += $6; any[k] += $7; found[k] += $8
    all[k] += $9 }
  function pct(x, d) { return d > 0 ? 100 * x / d : 0 }
  END {
    print "all seeds:"
    printf "  %-9s %6s %6s %6s %7s %6s %7s %9s %13s\n", "kind", "truth", "found", "hits",
      "recall", "false", "FP rate", "any train", "trains found"
    for (i = 1; i <= n; i++) {
      k = order[i]
      printf "  %-9s %6d %6d %6d %6.1f%% %6d %6.2f%% %8.1f%% %6d of %4d\n", k, tp[k] + fn[k],
        tp[k] + fp[k], tp[k], pct(tp[k], tp[k] + fn[k]), fp[k], pct(fp[k], tn[k] + fp[k]),
        pct(any[k], tp[k] + fn[k]), found[k], all[k]
    }
    printf "  noise: %d of %d ZB3 train clicks (%.1f%%), %d of %d trains, lie in no simulated" \
      " porpoise, dolphin or sonar train\n", noiseClicks, clicks, pct(noiseClicks, clicks),
      noiseTrains, trains
  }' "$work/sums"
