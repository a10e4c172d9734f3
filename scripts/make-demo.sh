#!/usr/bin/env bash
# Makes the demo data: simulates three days of a logger's SD card (always the same card) and
# uploads it into OUTDIR/demo.ZB1; OUTDIR/card keeps the card and its truth.tsv. Builds zebo-cli
# first when needed (in build/, or ZEBO_BUILD_DIR). Running it again makes the same files.
#
#   scripts/make-demo.sh OUTDIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: scripts/make-demo.sh OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

build=${ZEBO_BUILD_DIR:-build}
if ! log=$({ [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja; } 2>&1 &&
            cmake --build "$build" --target zebo-cli 2>&1); then
  echo "$log" | tail -n 30 >&2
  echo "make-demo: building zebo-cli failed" >&2
  exit 1
fi
cli="$(pwd)/$build/src/cli/zebo-cli"

start="2024-06-01 12:00"
rm -rf "$out/card"
if ! log=$("$cli" simulate "$out/card" --minutes 4320 --seed 2024 --zebo 1234 \
             --start "$start" 2>&1); then
  echo "$log" >&2
  exit 1
fi

# The upload saves only under a path that names "Zebo" (its guard against writing onto a card),
# so it writes into a folder so named and the file is then moved into place.
tmp=$(mktemp -d "$out/.zebo-upload.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
if ! log=$("$cli" upload "$out/card/DATA0.DEK" --start "$start" --zebo 1234 --place Demo \
             --location "Demo Bay" --notes "Simulated deployment, seed 2024" --depth 10 \
             --water-depth 25 --out "$tmp/demo.ZB1" 2>&1); then
  echo "$log" >&2
  exit 1
fi
mv -f "$tmp/demo.ZB1" "$out/demo.ZB1"
if [ -f "$tmp/demo.z1m" ]; then
  mv -f "$tmp/demo.z1m" "$out/demo.z1m"
else
  rm -f "$out/demo.z1m"
fi
echo "$out/demo.ZB1"
