#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# BUILD_DIR and CMAKE_ARGS choose another build (the CI uses them for the sanitizer build).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
