#!/usr/bin/env bash
# Detection quality benchmark: simulates deployments (a week each, several seeds, loggers of
# each hardware generation), runs the train detector over each twice, with the literal sonar
# rules (--LiteralSonarRules, "literal") and with the mended ones ("mended"), and scores the ZB3
# files minute by minute against the simulator's truth (bench/detector_minutes.awk): recall of
# minutes with ten or more clicks of one simulated train, and false positives among logging
# minutes without any click of that kind. It also runs the older train-level scoring
# (bench/detector_quality.awk) on the mended files, and scores the encounter classifiers
# (bench/encounter_quality.py): ZAZADA, which ends every detector batch, and Vov1 over a copy of
# the mended files: the share of simulated porpoise and dolphin encounters whose minutes carry
# their group's encounter species, and the minutes coded wrongly.
#
#   bench/detector_quality.sh   (ZEBO_BUILD_DIR, default build-bench; TMPDIR for the data;
#                                ZEBO_BENCH_MINUTES, default 10080; ZEBO_BENCH_SEEDS, default
#                                "1 2 3"; ZEBO_BENCH_ZEBOS, the Zebo number of each seed in turn,
#                                default "1234 300 450" = hardware generations 2, 0, 1;
#                                ZEBO_BENCH_NOISE, default 20 noise clicks a minute;
#                                ZEBO_CLI, a zebo-cli already built, instead of building one)
#
# Nothing here is a pass/fail test: the tables are for reading beside the detector's rules.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build-bench}
minutes=${ZEBO_BENCH_MINUTES:-10080}
seeds=${ZEBO_BENCH_SEEDS:-"1 2 3"}
read -r -a zebos <<<"${ZEBO_BENCH_ZEBOS:-1234 300 450}"
noise=${ZEBO_BENCH_NOISE:-20}

if [ -n "${ZEBO_CLI:-}" ]; then
  cli=$(realpath "$ZEBO_CLI")
else
mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF &&
       cmake --build "$build" --target zebo-cli -j 2; } >"$build/detector_quality_build.log" 2>&1; then
  tail -n 30 "$build/detector_quality_build.log"
  echo "detector_quality: building zebo-cli failed (log: $build/detector_quality_build.log)" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"
fi
minutesScore="$(pwd)/bench/detector_minutes.awk"
trainScore="$(pwd)/bench/detector_quality.awk"
encounterScore="$(pwd)/bench/encounter_quality.py"

work=$(mktemp -d "${TMPDIR:-/tmp}/zebo-quality-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "deployments of $minutes minutes at $noise noise clicks a minute, seeds $seeds" \
  "(commit $(git rev-parse --short HEAD 2>/dev/null || echo '?'))"
i=0
for seed in $seeds; do
  zebo=${zebos[$((i % ${#zebos[@]}))]}
  i=$((i + 1))
  dir="$work/seed$seed"
  mkdir -p "$dir/literal/Zebo data" "$dir/mended/Zebo data"
  "$cli" simulate "$dir/card" --minutes "$minutes" --noise-rate "$noise" --seed "$seed" \
    --zebo "$zebo" >/dev/null
  "$cli" upload "$dir/card/DATA0.DEK" --start "2024-06-01 12:00" --zebo "$zebo" \
    --out "$dir/literal/Zebo data/dep.ZB1" --yes >/dev/null 2>&1
  cp "$dir/literal/Zebo data/dep.ZB1" "$dir/mended/Zebo data/dep.ZB1"
  echo "seed $seed, Zebo $zebo (hardware generation $(
    "$cli" header "$dir/literal/Zebo data/dep.ZB1" | awk -F'\t' '$1 == "HardwareGeneration" { print $2 }')):"
  printf "  %-15s %-8s %7s %7s %8s %8s %7s %8s\n" kind rules truth hits recall negative false \
    "FP rate"
  for rules in literal mended; do
    flag=""
    [ "$rules" = literal ] && flag="--LiteralSonarRules"
    "$cli" process "$dir/$rules/Zebo data/dep.ZB1" $flag >/dev/null 2>"$dir/process.log" ||
      { cat "$dir/process.log" >&2; exit 1; }
    "$cli" dump "$dir/$rules/Zebo data/dep.ZB3" --no-filters >"$dir/$rules/dump.tsv"
    awk -v label="$rules" -v sums="$work/sums" -f "$minutesScore" "$dir/card/truth-minutes.tsv" \
      "$dir/$rules/dump.tsv"
  done
  awk -v seed="$seed" -v sums="$work/trainsums" -f "$trainScore" "$dir/card/truth.tsv" \
    "$dir/mended/dump.tsv" | sed 's/^/    /' >"$dir/trains.txt"
  # Encounters: ZAZADA ran at the end of the batch; Vov1 over a copy.
  mkdir -p "$dir/vov1"
  cp "$dir/mended/Zebo data/dep.ZB1" "$dir/mended/Zebo data/dep.ZB3" "$dir/vov1/"
  "$cli" classify "$dir/vov1/dep.ZB3" --classifier Vov1 >/dev/null 2>"$dir/classify.log" ||
    { cat "$dir/classify.log" >&2; exit 1; }
  "$cli" dump "$dir/vov1/dep.ZB3" --no-filters >"$dir/vov1/dump.tsv"
  {
    printf "  %-10s %-8s %10s %7s %8s %9s %8s\n" kind classif encounters found share \
      "coded min" wrong
    python3 "$encounterScore" ZAZADA "$work/encsums" "$dir/card/truth-minutes.tsv" \
      "$dir/mended/dump.tsv"
    python3 "$encounterScore" Vov1 "$work/encsums" "$dir/card/truth-minutes.tsv" \
      "$dir/vov1/dump.tsv"
  } >"$dir/encounters.txt"
  rm -rf "$dir/vov1"
  rm -rf "$dir/literal" "$dir/mended" "$dir/card"
done

# All seeds together.
awk -F'\t' '
  $1 == "SUM" { k = $2 SUBSEP $3; if (!(k in tp)) { order[++n] = k }
    tp[k] += $4; fn[k] += $5; fp[k] += $6; tn[k] += $7 }
  function pct(x, d) { return d > 0 ? 100 * x / d : 0 }
  END {
    print "all seeds:"
    printf "  %-15s %-8s %7s %7s %8s %8s %7s %8s\n", "kind", "rules", "truth", "hits", "recall",
      "negative", "false", "FP rate"
    for (i = 1; i <= n; i++) {
      k = order[i]; split(k, part, SUBSEP)
      printf "  %-15s %-8s %7d %7d %7.1f%% %8d %7d %7.2f%%\n", part[1], part[2], tp[k] + fn[k],
        tp[k], pct(tp[k], tp[k] + fn[k]), tn[k] + fp[k], fp[k], pct(fp[k], tn[k] + fp[k])
    }
  }' "$work/sums" | awk 'NR <= 2 { print; next } { print | "sort -s -k1,1" }'
echo "simulated trains found (mended rules; any class, and Mod/Hi of the matching class):"
cat "$work"/seed*/trains.txt
echo "simulated encounters carrying their group's encounter species, by seed:"
for f in "$work"/seed*/encounters.txt; do
  echo "  $(basename "$(dirname "$f")"):"
  sed 's/^/  /' "$f"
done
awk -F'\t' '
  $1 == "ENC" { k = $2 SUBSEP $3; if (!(k in n)) { order[++c] = k }
    n[k] += $4; found[k] += $5; coded[k] += $6; wrong[k] += $7 }
  END {
    print "encounters, all seeds:"
    printf "  %-10s %-8s %10s %7s %8s %9s %8s\n", "kind", "classif", "encounters", "found",
      "share", "coded min", "wrong"
    for (i = 1; i <= c; i++) {
      k = order[i]; split(k, part, SUBSEP)
      printf "  %-10s %-8s %10d %7d %7.1f%% %9d %8d\n", part[1], part[2], n[k], found[k],
        (n[k] > 0 ? 100 * found[k] / n[k] : 0), coded[k], wrong[k]
    }
  }' "$work/encsums"
