#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo course in this
# terminal: verant starts in a play folder with the start-up file and a
# copy of the course (built from courses/demo/demo.course). The copy keeps
# what the runs write into it (a stopped lesson's position) until the
# course is built anew. BUILD_DIR chooses another build folder; arguments
# are passed on to verant.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target verant demo_course
verant="$(pwd)/$build/shell/verant"
course="$(pwd)/$build/courses/demo/course"
play="$(pwd)/$build/courses/demo/play"
mkdir -p "$play"
for file in DEMO.VRX VERANT.SYS LINKAGES.TXT; do
  if [ ! -f "$play/$file" ] || [ "$course/$file" -nt "$play/$file" ]; then
    cp "$course/$file" "$play/$file"
  fi
done
cd "$play"
exec "$verant" "$@"
