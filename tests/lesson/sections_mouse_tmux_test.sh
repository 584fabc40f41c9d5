#!/usr/bin/env bash
# The list of sections in a real terminal (tmux) answers to the mouse: the
# terminal's SGR mouse reports are on while the program runs, a click makes
# a section current and F4 takes it; after the run the terminal's mouse
# reporting is off again.
# Usage: sections_mouse_tmux_test.sh PROGRAM COURSE_FOLDER (holding DEMO.VRX and VERANT.SYS)
set -euo pipefail
program="$(realpath "$1")"
course="$(realpath "$2")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work="$(mktemp -d)"
socket="sections-mouse-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$course/DEMO.VRX" "$course/VERANT.SYS" "$work/"
[ -f "$course/LINKAGES.TXT" ] && cp "$course/LINKAGES.TXT" "$work/"

cat >"$work/run.sh" <<SCRIPT
cd "$work"
unset PC_FRONTEND PC_KEYS PC_SCREEN PC_MOUSE
bash -c 'echo \$\$ >pid.txt; exec "\$0"' "$program"
echo \$? >rc.txt
sleep 600
SCRIPT

tmux -L "$socket" -f /dev/null new-session -d -s t -x 80 -y 25 "bash $work/run.sh"

pane() { tmux -L "$socket" capture-pane -p -t t; }
flag() { tmux -L "$socket" display -p -t t "#{$1}"; }
# The program's context switches stop growing while it waits for a key
# (blocked in the terminal's read) or polls; input is sent once it has
# been quiet or steady for a while, so it reaches the screen it was meant for.
switches() {
  local pid
  pid="$(cat "$work/pid.txt" 2>/dev/null)" || return 0
  awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status" 2>/dev/null || true
}
settle() {
  local before after
  for _ in $(seq 1 20); do
    before="$(switches)"
    sleep 0.05
    after="$(switches)"
    [ -n "$before" ] && [ "$before" = "$after" ] && return 0
  done
  return 0  # a menu polls the mouse: it is never quite still
}
wait_for() {  # text, seconds
  for _ in $(seq 1 $(( $2 * 20 ))); do
    if pane | grep -qF -- "$1"; then settle; sleep 0.2; return 0; fi
    sleep 0.05
  done
  echo "timed out waiting for: $1"
  pane
  exit 1
}
keys() { tmux -L "$socket" send-keys -t t "$@"; }
# A mouse report as the terminal would send it (1-based column and row).
report() { tmux -L "$socket" send-keys -t t -l $'\e'"[<$1;$2;$3$4"; }

wait_for "Нажмите любую клавишу..." 20
[ "$(flag mouse_sgr_flag)" = 1 ] && [ "$(flag mouse_any_flag)" = 1 ] ||
  { echo "mouse reports are not on while the program runs"; exit 1; }
keys Enter
wait_for "Обучающая программа: регистрация" 5
keys F2
wait_for "РАЗДЕЛЫ КУРСА" 5
# The list's rows: LINKS, SYSTEM, TEST, one a row, with the border on their left.
wait_for "║ TEST " 5
row=$(( $(pane | grep -n "║ TEST " | cut -d: -f1) ))
report 35 10 "$row" M   # the pointer comes to the row
report 0 10 "$row" M    # and the left button goes down there
report 0 10 "$row" m
sleep 0.3
keys F4
wait_for "Раздел курса: TEST" 5
keys F8
for _ in $(seq 1 100); do [ -s "$work/rc.txt" ] && break; sleep 0.05; done
[ -s "$work/rc.txt" ] || { echo "the run did not end"; pane; exit 1; }
[ "$(cat "$work/rc.txt")" = 0 ] || { echo "exit code $(cat "$work/rc.txt")"; exit 1; }
[ "$(flag mouse_any_flag)" = 0 ] && [ "$(flag mouse_sgr_flag)" = 0 ] && [ "$(flag mouse_button_flag)" = 0 ] ||
  { echo "mouse reporting left on"; exit 1; }
echo ok
