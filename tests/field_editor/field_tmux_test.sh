#!/usr/bin/env bash
# The field editor in a real terminal (tmux): Cyrillic typed as UTF-8 goes
# into the field, insert mode and the arrow keys edit it, Enter ends it;
# a timed field runs out on the host clock; hidden input stays hidden.
# Usage: field_tmux_test.sh FIELD_PROBE_BINARY
set -euo pipefail
probe="$(realpath "$1")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work="$(mktemp -d)"
socket="field-test-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start NAME ARGS...: runs the probe in a fresh tmux session named NAME.
start() {
  local name="$1"
  shift
  cat >"$work/$name.sh" <<SCRIPT
cd "$work"
unset PC_FRONTEND PC_KEYS PC_SCREEN
"$probe" "$work/$name.result" $*
echo \$? >"$work/$name.rc"
sleep 600
SCRIPT
  tmux -L "$socket" -f /dev/null new-session -d -s "$name" -x 80 -y 25 "bash $work/$name.sh"
}
pane() { tmux -L "$socket" capture-pane -p -t "$1"; }
wait_for() {  # session, text, seconds
  for _ in $(seq 1 $(( $3 * 10 ))); do
    if pane "$1" | grep -qF "$2"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $2"
  echo "--- pane ---"
  pane "$1"
  return 1
}
wait_end() {  # session
  for _ in $(seq 1 100); do [ -s "$work/$1.rc" ] && return 0; sleep 0.1; done
  echo "the probe of $1 did not end"
  pane "$1"
  return 1
}
expect_line() {  # session, line of its result file
  grep -qxF "$2" "$work/$1.result" || { echo "$1: expected '$2' in:"; cat "$work/$1.result"; exit 1; }
}

# Insert mode (04h), end-key mode -1, a field of 12 at row 5, column 10.
start edit field 4 12 -1 0 5 10
wait_for edit "|" 20
tmux -L "$socket" send-keys -t edit "Дом"
wait_for edit "Дом" 5
tmux -L "$socket" send-keys -t edit Left Left
tmux -L "$socket" send-keys -t edit "X"
wait_for edit "ДXом" 5
tmux -L "$socket" send-keys -t edit Enter
wait_end edit
expect_line edit "text=|ДXом$(printf '%76s' '')|"
expect_line edit "exit=259"
[ "$(cat "$work/edit.rc")" = 0 ] || { echo "edit: exit code $(cat "$work/edit.rc")"; exit 1; }

# Timed (01h) with a limit of 2 seconds and nothing typed but "ab".
start timed field 1 8 -1 2 5 10
wait_for timed "|" 20
tmux -L "$socket" send-keys -t timed "ab"
wait_end timed
expect_line timed "exit=259"
grep -qE '^elapsed=([2-9]|[1-9][0-9]+)$' "$work/timed.result" || { echo "timed: elapsed below the limit"; cat "$work/timed.result"; exit 1; }
grep -q '^text=|ab ' "$work/timed.result" || { echo "timed: text lost"; cat "$work/timed.result"; exit 1; }

# Hidden input (40h): the screen shows blanks.
start hidden field 0x40 8 0 0 5 10
wait_for hidden "|" 20
tmux -L "$socket" send-keys -t hidden "secret"
sleep 0.5
if pane hidden | grep -qF "secret"; then echo "hidden: the typed text is shown"; exit 1; fi
tmux -L "$socket" send-keys -t hidden Enter
wait_end hidden
grep -q '^text=|secret ' "$work/hidden.result" || { echo "hidden: text lost"; cat "$work/hidden.result"; exit 1; }
echo "ok"
