#!/usr/bin/env bash
# Runs a test program under an X server of its own (xvfb-run). Servers
# started at the same moment can race for a display number; a run whose
# server did not start is tried again.
set -u
for attempt in 1 2 3; do
  out=$(mktemp)
  xvfb-run -a -s "-screen 0 1280x1024x24" "$@" >"$out" 2>&1
  rc=$?
  if grep -q "Running main()" "$out" || [ "$attempt" -eq 3 ]; then
    cat "$out"
    rm -f "$out"
    exit "$rc"
  fi
  cat "$out" >&2
  rm -f "$out"
  sleep 1
done
