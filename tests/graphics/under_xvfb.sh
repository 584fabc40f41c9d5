#!/usr/bin/env bash
# Runs a test program under an X server of its own (Xvfb). The server takes
# a free display number itself and says which (-displayfd), so servers
# started at the same moment never race for one.
set -u
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/server.log" 2>&1 &
server=$!
if ! read -r -t 120 number <"$work/display" || [ -z "$number" ]; then
  echo "the X server did not start:"
  cat "$work/server.log"
  exit 1
fi
DISPLAY=":$number" "$@"
