#!/usr/bin/env bash
# Installs what is missing, builds ZEBO and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target zebo zebo-cli
exec build/src/app/zebo "$@"
