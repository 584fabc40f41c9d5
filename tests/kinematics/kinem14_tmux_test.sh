#!/usr/bin/env bash
# kinem14 in a real terminal (tmux). Dimensions that do not close the
# linkage end the program with the library's message on rows cleared for
# it, and the shell's prompt comes below the program's 24 rows, as after an
# interrupt. A terminal
# smaller than 80x24 is told at the start which size the program needs;
# enlarged, the program goes on.
# Usage: kinem14_tmux_test.sh KINEM14_BINARY
set -u
unset TMUX
program="$(realpath "$1")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
work="$(mktemp -d)"
socket="kinem14-test-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
# The cases run side by side, each in a session of its own; each failure
# is a line of one file.
fail() { echo "FAIL: $*"; echo "$*" >>"$work/failures"; }
tw_socket="$socket"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
pane() { tw_pane "$1"; }
wait_for() { tw_until "tw_has '$1' '$2'"; }  # session, text
# Each line is typed once the program waits for it.
type_lines() {  # session, lines...
  local session="$1"; shift
  for line in "$@"; do
    tw_ready "$session" || return 1
    tw_text "$session" "$line"
    tw_keys "$session" Enter
  done
}
cat >"$work/run.sh" <<SCRIPT
trap : INT  # the shell outlives an interrupt of the program
cd "$work"
export CALC_PAUSE=0 PC_DRIVE_B="$work" LANG=C.UTF-8
"$program"
printf "AFTER THE PROGRAM %s" \$?  # as a prompt, without a line end
sleep 60
SCRIPT

# One session that outlives the cases keeps the server up, so a case that
# ends never takes the server down under a case that is starting.
tmux_ new-session -d -s keepalive "sleep 600"
tmux_ set -g status off >/dev/null

# No. 3 with DE = 0.05: the slider module cannot place the rod.
open_case() {
  tmux_ new-session -d -s open -x 80 -y 25 "bash $work/run.sh"
  wait_for open "N kp =" || { fail "open: no first screen"; return; }
  type_lines open 3 'b:\k.dat' -0.3 0 0.25 0.1 0.5 0.25 0.05 0.02 N 1 13 30 N N || fail "open: a line was not asked for"
  if wait_for open "AFTER THE PROGRAM 1"; then
    screen="$(pane open)"
    [ "$(sed -n 5p <<<"$screen" | sed 's/ *$//')" = "    SIN(FI)=0.; MOДУЛЬ PRXB ДЛЯ PACЧEPA HE ГOДИTCЯ-" ] ||
      fail "open: row 5 is '$(sed -n 5p <<<"$screen")'"
    [ "$(sed -n 6p <<<"$screen" | sed 's/ *$//')" = "    CHИMИTE ЗAДAЧУ !" ] ||
      fail "open: row 6 is '$(sed -n 6p <<<"$screen")'"
    after_row=$(grep -n "AFTER THE PROGRAM" <<<"$screen" | cut -d: -f1)
    [ "$after_row" = 25 ] || fail "open: the shell's output stands on row $after_row, not below the screen"
  else
    fail "open: the program did not end: $(pane open)"
  fi
}
open_case &

# Interrupted with Ctrl-C at a prompt: the shell's prompt comes below the screen too.
interrupt_case() {
  tmux_ new-session -d -s interrupt -x 80 -y 25 "bash $work/run.sh"
  wait_for interrupt "N kp =" || { fail "interrupt: no first screen"; return; }
  tw_ready interrupt || { fail "interrupt: the program does not wait at its first prompt"; return; }
  tw_keys interrupt C-c
  if wait_for interrupt "AFTER THE PROGRAM 130"; then
    after_row=$(pane interrupt | grep -n "AFTER THE PROGRAM" | cut -d: -f1)
    [ "$after_row" = 25 ] || fail "interrupt: the shell's output stands on row $after_row, not below the screen"
  else
    fail "interrupt: the program did not end: $(pane interrupt)"
  fi
}
interrupt_case &

# A terminal of 70x20: the size needed is said; enlarged, the program goes on.
small_case() {
  tmux_ new-session -d -s small -x 70 -y 20 "bash $work/run.sh"
  wait_for small "Программе нужен терминал не меньше 80x24 знаков, а этот - 70x20." ||
    { fail "small: the size needed is not said: $(pane small | head -3)"; return; }
  pane small | grep -q "N kp =" && fail "small: the program went on in a small terminal"
  tmux_ resize-window -t small -x 80 -y 24
  wait_for small "N kp =" || fail "small: enlarged, the program did not go on: $(pane small)"
  pane small | grep -q "Программе нужен" && fail "small: the size line stays on the program's screen"
}
small_case &

# Enter goes on in the small terminal as it is.
onward_case() {
  tmux_ new-session -d -s onward -x 70 -y 20 "bash $work/run.sh"
  wait_for onward "Программе нужен терминал" || { fail "onward: the size needed is not said"; return; }
  tw_ready onward || { fail "onward: the program does not wait at the size line"; return; }
  tw_keys onward Enter
  wait_for onward "N kp =" || fail "onward: Enter did not go on"
}
onward_case &
wait

[ -s "$work/failures" ] && exit 1
echo "all kinem14 terminal cases passed"
