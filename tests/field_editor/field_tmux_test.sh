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
tw_socket="$socket"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
pane() { tw_pane "$1"; }
# The cases run side by side, each in a session of its own; each failure
# is a line of one file.
fail() { echo "$*"; echo "$*" >>"$work/failures"; }
wait_for() {  # session, text
  tw_wait "$1" "$2" || { fail "$1: timed out waiting for: $2"; return 1; }
}
wait_end() {  # session
  tw_until "[ -s '$work/$1.rc' ]" && return 0
  fail "the probe of $1 did not end: $(pane "$1")"
  return 1
}
expect_line() {  # session, line of its result file
  grep -qxF "$2" "$work/$1.result" || { fail "$1: expected '$2' in: $(cat "$work/$1.result")"; return 1; }
}

# One session that outlives the cases keeps the server up, so a case that
# ends never takes the server down under a case that is starting.
tmux -L "$socket" -f /dev/null new-session -d -s keepalive "sleep 600"

# Insert mode (04h), end-key mode -1, a field of 12 at row 5, column 10.
edit_case() {
  start edit field 4 12 -1 0 5 10
  wait_for edit "|" || return
  tw_keys edit "Дом"
  wait_for edit "Дом" || return
  tw_keys edit Left Left
  tw_keys edit "X"
  wait_for edit "ДXом" || return
  tw_keys edit Enter
  wait_end edit || return
  expect_line edit "text=|ДXом$(printf '%76s' '')|"
  expect_line edit "exit=259"
  [ "$(cat "$work/edit.rc")" = 0 ] || fail "edit: exit code $(cat "$work/edit.rc")"
}
edit_case &

# Timed (01h) with a limit of 2 seconds and nothing typed but "ab".
timed_case() {
  start timed field 1 8 -1 2 5 10
  wait_for timed "|" || return
  tw_keys timed "ab"
  wait_end timed || return
  expect_line timed "exit=259"
  grep -qE '^elapsed=([2-9]|[1-9][0-9]+)$' "$work/timed.result" ||
    fail "timed: elapsed below the limit: $(cat "$work/timed.result")"
  grep -q '^text=|ab ' "$work/timed.result" || fail "timed: text lost: $(cat "$work/timed.result")"
}
timed_case &

# Hidden input (40h): the screen shows blanks. The field starts at column
# 10 of row 5: once the cursor stands after the sixth character, every key
# has been taken.
hidden_case() {
  start hidden field 0x40 8 0 0 5 10
  wait_for hidden "|" || return
  tw_keys hidden "secret"
  tw_until '[ "$(tmux -L "$socket" display -p -t hidden "#{cursor_x},#{cursor_y}")" = 16,5 ]' &&
    tw_ready hidden || { fail "hidden: the keys were not taken: $(pane hidden)"; return; }
  if pane hidden | grep -qF "secret"; then fail "hidden: the typed text is shown"; fi
  tw_keys hidden Enter
  wait_end hidden || return
  grep -q '^text=|secret ' "$work/hidden.result" || fail "hidden: text lost: $(cat "$work/hidden.result")"
}
hidden_case &
wait

[ -s "$work/failures" ] && exit 1
echo "ok"
