#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo course in this
# terminal: verant starts in a play folder with the start-up file and a
# copy of the course (built from courses/demo/demo.course). The copy keeps
# what the runs write into it (a stopped lesson's position) until the
# course is built anew. BUILD_DIR chooses another build folder; arguments
# are passed on to verant. The calculation programs are put on PATH, so
# the course's command frames find them.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" >/dev/null
programs=(kinem14 kinem58 kinem910 dynam34 dynam56 dynam78 dynam9 forces34 forces56)
cmake --build "$build" -j"$(nproc)" --target verant demo_course "${programs[@]}"
# The calculation programs on PATH, for the frames that start them.
for program in "${programs[@]}"; do
  family=kinematics
  case "$program" in dynam*) family=dynamics ;; forces*) family=forces ;; esac
  PATH="$(pwd)/$build/$family/$program:$PATH"
done
export PATH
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
