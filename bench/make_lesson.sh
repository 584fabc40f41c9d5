#!/usr/bin/env bash
# Builds the benchmark course into FOLDER: the demo course's system section
# and a section BENCH of 100 frames, each with a field to answer and a
# colour bar, and the key script that registers and answers every frame.
# Usage: make_lesson.sh SOURCE_DIR COURSEBUILD FOLDER
set -euo pipefail
src=$1 coursebuild=$2 out=$3
mkdir -p "$out"
{
  cat "$src/courses/demo/demo.course"
  echo
  echo "section BENCH"
  echo "  limit 200"
  echo "  time 3600"
  for n in $(seq 1 100); do
    echo "  frame $n"
    echo "    mode 1"
    echo "    colour 1"
    if [ "$n" -lt 100 ]; then echo "    branch 0 $((n + 1)) : *"; else echo "    branch 0 1 : *"; fi
    echo "    |"
    echo "    |                    КАДР $n: ИЗМЕРЕНИЕ СКОРОСТИ ПОКАЗА"
    for l in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do
      echo "    |  Строка $l кадра $n: текст урока о строении рычажных механизмов."
    done
    echo "    |  Ответ: @I1          @"
    echo "    attr 1 20 40 30"
  done
} >"$out/bench.course"
cp "$src"/courses/demo/*.png "$out/"  # the demo's pictures, named beside the course
"$coursebuild" "$out/bench.course" "$out/DEMO.VRX" >/dev/null
cp "$src/courses/demo/VERANT.SYS" "$out/VERANT.SYS"
{
  printf 'Enter\ntext:BENCH\nEnter\nEnter\ntext:PETROV\nEnter\ntext:TM-21\nEnter\n'
  for n in $(seq 1 100); do printf 'text:%d\nEnter\n' "$n"; done
} >"$out/keys.txt"
