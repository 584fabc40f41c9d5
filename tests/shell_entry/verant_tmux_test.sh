#!/usr/bin/env bash
# verant in a real terminal (tmux): the start-up file's echo lines appear,
# a key ends the wait, the lesson shows its registration frame, F8 there
# ends the run, and afterwards the terminal is as it was.
# Usage: verant_tmux_test.sh VERANT_BINARY START_UP_FILE COURSEBUILD_BINARY
set -euo pipefail
verant="$(realpath "$1")"
startup="$(realpath "$2")"
coursebuild="$(realpath "$3")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work="$(mktemp -d)"
socket="verant-test-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$startup" "$work/VERANT.SYS"
# The course file it names, with the system section's first frame and
# the registration frame.
printf 'section SYSTEM\nframe 1\n|system frame\nframe 14\n|registration frame\n' >"$work/demo.txt"
"$coursebuild" "$work/demo.txt" "$work/DEMO.VRX"

# The pane runs a shell that notes the terminal settings before and after.
cat >"$work/run.sh" <<SCRIPT
cd "$work"
unset PC_FRONTEND PC_KEYS PC_SCREEN
stty -a >before.txt
"$verant"
echo \$? >rc.txt
stty -a >after.txt
sleep 600
SCRIPT

tmux -L "$socket" -f /dev/null new-session -d -s t -x 80 -y 25 "bash $work/run.sh"

tw_socket="$socket"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
pane() { tw_pane t; }
wait_for() { tw_wait t "$@"; }  # text [seconds]

wait_for "ТММ: теория механизмов и машин"
wait_for "Нажмите любую клавишу..."
[ "$(tmux -L "$socket" display -p -t t '#{alternate_on}')" = 1 ] || { echo "verant is not on the alternate screen"; exit 1; }

tw_keys t Enter   # ends the '^' line's wait
wait_for "registration frame"
tw_keys t F8      # ends the run
tw_until '[ -s "$work/rc.txt" ] && [ -s "$work/after.txt" ]' || { echo "verant did not end"; pane; exit 1; }

rc="$(cat "$work/rc.txt")"
[ "$rc" = 0 ] || { echo "exit code $rc, expected 0"; exit 1; }
diff "$work/before.txt" "$work/after.txt" || { echo "terminal settings changed"; exit 1; }
[ "$(tmux -L "$socket" display -p -t t '#{alternate_on}')" = 0 ] || { echo "alternate screen left on"; exit 1; }
[ "$(tmux -L "$socket" display -p -t t '#{cursor_flag}')" = 1 ] || { echo "cursor left hidden"; exit 1; }
echo "ok"
