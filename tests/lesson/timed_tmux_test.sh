#!/usr/bin/env bash
# A frame whose time limit runs out while it waits for the answer, in a
# real terminal (tmux): the program sleeps between its looks at the clock (it
# does not wake a thousand times a second) and still takes the answer as
# given when the time is up, going on to the next frame.
# Usage: timed_tmux_test.sh PROGRAM COURSEBUILD SOURCE_DIR
set -euo pipefail
program="$(realpath "$1")"
coursebuild="$(realpath "$2")"
source_dir="$(realpath "$3")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work="$(mktemp -d)"
socket="timed-test-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$source_dir/courses/demo/VERANT.SYS" "$source_dir"/courses/demo/*.png "$work/"
{
  cat "$source_dir/courses/demo/demo.course"
  printf '\nsection TIMED\n  limit 5\n  time 600\n  frame 1\n    mode 1\n    timelimit 3\n    branch 0 2 : *\n'
  printf '    |  TIMED-FRAME\n    |  @I1          @\n'
  printf '  frame 2\n    mode 1\n    branch 0 2 : *\n    |  AFTER-THE-TIME\n    |  @I1          @\n'
} >"$work/timed.course"
"$coursebuild" "$work/timed.course" "$work/DEMO.VRX" >/dev/null

cat >"$work/run.sh" <<SCRIPT
cd "$work"
unset PC_FRONTEND PC_KEYS PC_SCREEN
bash -c 'echo \$\$ >pid.txt; exec "\$0"' "$program"
sleep 600
SCRIPT
tmux -L "$socket" -f /dev/null new-session -d -s t -x 80 -y 25 "bash $work/run.sh"

tw_socket="$socket"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
pane() { tw_pane t; }
wait_for() { tw_wait t "$@"; }  # text [seconds]
switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$(cat "$work/pid.txt")/status"; }
keys() { tw_keys t "$@"; }

wait_for "Нажмите любую клавишу..."
keys Enter
wait_for "Обучающая программа: регистрация"
keys -l TIMED; keys Enter
wait_for "Начать с кадра"
keys Enter
wait_for "Фамилия:"
keys -l PETROV; keys Enter
wait_for "Группа:"
keys -l TM-21; keys Enter
wait_for "TIMED-FRAME"
before="$(switches)"
sleep 1
after="$(switches)"
# Waking every millisecond would be about a thousand.
[ $(( after - before )) -lt 100 ] || { echo "$(( after - before )) wake-ups in a second on a waiting frame"; exit 1; }
wait_for "AFTER-THE-TIME" 8
echo "ok"
