#!/usr/bin/env bash
# A graphics screen in a real terminal (tmux): the probe's picture appears
# as half blocks in the PC's colours, a key's change is drawn, and Esc ends
# the program with the terminal as it was found.
set -u
unset TMUX
probe="$1"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
work=$(mktemp -d)
sock="gfx-test-$$"
tmux_() { tmux -L "$sock" "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tw_socket="$sock"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
wait_for() { tw_until "$1"; }  # wait_for 'COMMAND'


cat >"$work/run.sh" <<SCRIPT
stty -a >"$work/before"
PC_FRONTEND=terminal "$probe" 12 2>"$work/stderr"
echo \$? >"$work/rc"
stty -a >"$work/after"
echo "back in the shell"
sleep 60
SCRIPT
tmux_ new-session -d -s g -x 80 -y 25 "bash $work/run.sh"
wait_for "tmux_ capture-pane -p -t g | grep -q '▀'" || fail "no half blocks appeared"
tw_ready g && tw_settled g
[ "$(tmux_ display -p -t g '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
[ "$(tmux_ display -p -t g '#{cursor_flag}')" = 0 ] || fail "the cursor shows on a graphics screen"
screen=$(tmux_ capture-pane -e -p -t g)
# The probe fills the top third in blue (PC colour 1: the terminal's 4) and
# draws a red ellipse (PC 4: terminal 1) below it.
sed -n 1p <<<"$screen" | grep -qF $'\e[34m\e[44m▀' || fail "the blue top third is missing"
sed -n 10,20p <<<"$screen" | grep -qF $'\e[31m\e[41m▀' || fail "the red ellipse is missing"
rows=$(tmux_ capture-pane -p -t g | grep -c '▀')
[ "$rows" -ge 24 ] || fail "only $rows rows of half blocks"
tw_keys g a
# The probe writes the key on text row 0: a change in the top cells.
wait_for "grep -q 'key 1E61' '$work/stderr'" || fail "the key did not reach the program"
tmux_ send-keys -t g Escape
wait_for "[ -s '$work/after' ]" || fail "the probe did not end"
[ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "exit code $(cat "$work/rc" 2>/dev/null)"
diff -u "$work/before" "$work/after" >/dev/null || fail "terminal settings changed"
wait_for "tmux_ capture-pane -p -t g | grep -q 'back in the shell'" || fail "the shell's screen is not back"
[ "$(tmux_ display -p -t g '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(tmux_ display -p -t g '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
