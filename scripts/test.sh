#!/usr/bin/env bash
# Installs what is missing, then checks the code's format (clang-format-14 over every C++
# file) and builds and runs every check:
#   1. the core tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#   2. a bounded fuzz run of every reader of outside input (ZEBO_FUZZ_SECONDS, default 60),
#      each fuzzer starting from the seeds that fuzz/make_seeds makes,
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
  echo "== sanitizer build and core tests"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEBO_SANITIZE=ON \
    -DZEBO_BUILD_GUI=OFF -DZEBO_WERROR=ON >/dev/null
  cmake --build build-asan -j "$jobs"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan -L core -j "$jobs" --output-on-failure >build-asan/ctest.log 2>&1; then
    cat build-asan/ctest.log
    exit 1
  fi
  grep -E 'tests passed' build-asan/ctest.log

  echo "== fuzzing"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DZEBO_FUZZ=ON -DZEBO_BUILD_GUI=OFF -DZEBO_BUILD_TESTS=OFF \
    -DZEBO_WERROR=ON >/dev/null
  cmake --build build-fuzz -j "$jobs"
  # Each fuzzer starts from its seeds, small valid inputs that the program makes afresh, as
  # well as from what earlier runs kept in its corpus (where new inputs go).
  rm -rf build-fuzz/seeds
  if ! build-fuzz/fuzz/make_seeds build-fuzz/seeds >build-fuzz/make_seeds.log 2>&1; then
    cat build-fuzz/make_seeds.log
    echo "making the fuzz seeds failed (log: build-fuzz/make_seeds.log)" >&2
    exit 1
  fi
  fuzzers=(build-fuzz/fuzz/fuzz_*)
  total=${ZEBO_FUZZ_SECONDS:-60}
  each=$(( total / ${#fuzzers[@]} ))
  [ "$each" -lt 5 ] && each=5
  for f in "${fuzzers[@]}"; do
    name=$(basename "$f")
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    if ! "$f" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 "$corpus" \
        "build-fuzz/seeds/$name" >"build-fuzz/$name.log" 2>&1; then
      tail -n 40 "build-fuzz/$name.log"
      echo "fuzzer $name found a fault (log: build-fuzz/$name.log)" >&2
      exit 1
    fi
    echo "$name: $(grep -E '^#[0-9]+.*DONE' "build-fuzz/$name.log" | tail -n 1 | cut -c1-80)"
  done
fi

# Release, the optimised build, so that CI checks it without a fourth build.
echo "== Release build and all tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEBO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure
