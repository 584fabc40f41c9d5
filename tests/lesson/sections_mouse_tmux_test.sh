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

tw_socket="$socket"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
# A menu polls the mouse as well: it never blocks, and its polls count as
# waiting for a key.
TW_SPIN=1
pane() { tw_pane t "$@"; }
flag() { tmux -L "$socket" display -p -t t "#{$1}"; }
wait_for() { tw_wait t "$@" || exit 1; }  # text [seconds]
keys() { tw_keys t "$@"; }
# A mouse report as the terminal would send it (1-based column and row).
report() { tw_keys t -l $'\e'"[<$1;$2;$3$4"; }

wait_for "Нажмите любую клавишу..."
[ "$(flag mouse_sgr_flag)" = 1 ] && [ "$(flag mouse_any_flag)" = 1 ] ||
  { echo "mouse reports are not on while the program runs"; exit 1; }
keys Enter
wait_for "Обучающая программа: регистрация"
keys F2
wait_for "РАЗДЕЛЫ КУРСА"
# The list's rows: LINKS, SYSTEM, TEST, one a row, with the border on their left.
wait_for "║ TEST "
row=$(( $(pane | grep -n "║ TEST " | cut -d: -f1) ))
before="$(pane -e | sed -n "${row}p")"
report 35 10 "$row" M   # the pointer comes to the row
report 0 10 "$row" M    # and the left button goes down there
report 0 10 "$row" m
# The click is taken once the row is drawn highlighted.
tw_until '[ "$(pane -e | sed -n "${row}p")" != "$before" ]' ||
  { echo "the clicked row is not highlighted"; pane; exit 1; }
keys F4
wait_for "Раздел курса: TEST"
keys F8
tw_until '[ -s "$work/rc.txt" ]' || { echo "the run did not end"; pane; exit 1; }
[ "$(cat "$work/rc.txt")" = 0 ] || { echo "exit code $(cat "$work/rc.txt")"; exit 1; }
[ "$(flag mouse_any_flag)" = 0 ] && [ "$(flag mouse_sgr_flag)" = 0 ] && [ "$(flag mouse_button_flag)" = 0 ] ||
  { echo "mouse reporting left on"; exit 1; }
echo ok
