#!/usr/bin/env bash
# Builds the package in release mode into build-bench/ and prints the speed
# figures as ratios measured side by side (see bench/README.md).
# Usage: bench/run.sh [RUNS]   (RUNS: interleaved runs per figure, default 30)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(dirname "$here")"
build="$src/build-bench"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTMM_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >"$build/bench-build.log" 2>&1 || { tail -40 "$build/bench-build.log"; exit 1; }
exec python3 "$here/bench.py" "$src" "$build" "${1:-30}"
