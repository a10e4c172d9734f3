#!/usr/bin/env bash
# Installs what is missing, then checks the code's format (clang-format-14 over every C++
# file) and builds and runs every check:
#   1. the core and command-line tests under AddressSanitizer and UndefinedBehaviorSanitizer
#      (a clang build, build-asan),
#   2. from the same build, a bounded fuzz run of every reader of outside input
#      (ZEBO_FUZZ_SECONDS, default 60), each fuzzer starting from the seeds that
#      fuzz/make_seeds makes,
#   3. the Release build and all tests (core, command line, window).
# Every build here makes warnings errors (ZEBO_WERROR). `scripts/test.sh --quick` runs step 3
# only.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
[ "${1:-}" = "--quick" ] && quick=1

scripts/install-deps.sh
jobs=$(nproc)

echo "== format"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format-14 --dry-run -Werror
echo "every C++ file is formatted"

if [ $quick -eq 0 ]; then
  # One clang build serves both: the core and command-line tests under AddressSanitizer and
  # UndefinedBehaviorSanitizer (clang's also checks enumeration values), and the fuzzers, whose
  # coverage instrumentation it carries.
  echo "== sanitizer build and core tests"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DZEBO_SANITIZE=ON -DZEBO_FUZZ=ON -DZEBO_BUILD_GUI=OFF -DZEBO_WERROR=ON >/dev/null
  cmake --build build-asan -j "$jobs"
  # The three end-to-end runs of the detector over simulated deployments take minutes under
  # the sanitizers (seconds in Release, where they run below); the detector's code is checked
  # here by its own tests and by the train finder's fuzzer.
  slow='^(DetectorRules\.LiteralRules|TrainFinderDeployment\.)'
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan -L core -E "$slow" -j "$jobs" --output-on-failure \
      >build-asan/ctest.log 2>&1; then
    cat build-asan/ctest.log
    exit 1
  fi
  grep -E 'tests passed' build-asan/ctest.log

  echo "== fuzzing"
  # Each fuzzer starts from its seeds, small valid inputs that the program makes afresh, as
  # well as from what earlier runs kept in its corpus (where new inputs go).
  rm -rf build-asan/seeds
  if ! build-asan/fuzz/make_seeds build-asan/seeds >build-asan/make_seeds.log 2>&1; then
    cat build-asan/make_seeds.log
    echo "making the fuzz seeds failed (log: build-asan/make_seeds.log)" >&2
    exit 1
  fi
  fuzzers=(build-asan/fuzz/fuzz_*)
  total=${ZEBO_FUZZ_SECONDS:-60}
  each=$(( total / ${#fuzzers[@]} ))
  [ "$each" -lt 5 ] && each=5
  for f in "${fuzzers[@]}"; do
    name=$(basename "$f")
    corpus="build-asan/corpus/$name"
    mkdir -p "$corpus"
    if ! "$f" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 "$corpus" \
        "build-asan/seeds/$name" >"build-asan/$name.log" 2>&1; then
      tail -n 40 "build-asan/$name.log"
      echo "fuzzer $name found a fault (log: build-asan/$name.log)" >&2
      exit 1
    fi
    echo "$name: $(grep -E '^#[0-9]+.*DONE' "build-asan/$name.log" | tail -n 1 | cut -c1-80)"
  done
fi

# Release, the optimised build, so that CI checks it without a third build.
echo "== Release build and all tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEBO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure
