#!/usr/bin/env bash
# Installs what is missing, builds ZEBO, prepares the demo (a simulated three-day deployment,
# uploaded into demo.ZB1 and run through the train detector into demo.ZB3) and starts the window
# with the demo files open. Arguments, when given, go to the program instead (zebo FILE puts
# FILE into the open dialog; zebo --open FILE... opens files).
#
#   ZEBO_BUILD_DIR  the build folder (default build); the demo lives in its demo/ folder
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${ZEBO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"

demo="$build/demo"
if [ ! -f "$demo/demo.ZB1" ]; then
  echo "Making the demo data in $demo ..."
  ZEBO_BUILD_DIR="$build" scripts/make-demo.sh "$demo" >/dev/null
fi
# The train detector writes demo.ZB3 beside the ZB1 file, again whenever the ZB1 file or the
# detector is newer than it. Where it cannot, the window opens what exists and says that the
# ZB3 file is missing.
cli="$build/src/cli/zebo-cli"
if [ ! -f "$demo/demo.ZB3" ] || [ "$demo/demo.ZB1" -nt "$demo/demo.ZB3" ] ||
   [ "$cli" -nt "$demo/demo.ZB3" ]; then
  echo "Finding click trains in demo.ZB1 ..."
  if "$cli" process "$demo/demo.ZB1" >"$demo/process.log" 2>&1 && [ -f "$demo/demo.ZB3" ]; then
    # The per-file summary line: cetacean clicks by quality, detection-positive minutes.
    awk -F'\t' 'NF >= 14 { printf "%s: %s clicks; cetacean train clicks Hi %s, Mod %s, Lo %s; " \
                            "NBHF positive minutes %s, dolphin positive minutes %s; " \
                            "unclassed %s, sonar %s\n", $1, $6, $7, $8, $9, $11, $12, $13, $14 }' \
      "$demo/process.log"
  else
    echo "No demo.ZB3 was made (see $demo/process.log); the window opens demo.ZB1 alone."
  fi
fi

if [ $# -gt 0 ]; then
  exec "$build/src/app/zebo" "$@"
fi
echo "Demo files: $demo/demo.ZB1 and demo.ZB3 (the card and its truth.tsv in $demo/card)"
exec "$build/src/app/zebo" --open "$demo/demo.ZB1"
