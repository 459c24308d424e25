#!/usr/bin/env bash
# Builds everything and runs the whole test suite. BUILD_DIR overrides the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir="${BUILD_DIR:-build/test}"
jobs="$(nproc)"
# Lets separate checkouts of the project share one compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
