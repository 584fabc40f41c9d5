#!/usr/bin/env bash
# Installs what is missing, builds, and starts the training program in this
# terminal on the bundled start-up file (courses/demo/VERANT.SYS).
# BUILD_DIR chooses another build folder.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target verant
verant="$(pwd)/$build/shell/verant"
cd courses/demo
exec "$verant" "$@"
