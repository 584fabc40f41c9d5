#!/usr/bin/env bash
# The demo's WORK section in a real terminal (tmux): the choice frame
# answered with the arrows, then the command frame starts kinem14 (found
# along PATH) on the terminal's main screen; Ctrl-D leaves it, the lesson's
# screen comes back whole on the alternate screen, and after the run the
# terminal is as it was.
# Usage: work_tmux_test.sh VERANT COURSE_FOLDER KINEM14
set -euo pipefail
program="$(realpath "$1")"
course="$(realpath "$2")"
kinem="$(realpath "$3")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work="$(mktemp -d)"
socket="work-test-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$course/DEMO.VRX" "$course/VERANT.SYS" "$course/LINKAGES.TXT" "$work/"

cat >"$work/run.sh" <<SCRIPT
cd "$work"
unset PC_FRONTEND PC_KEYS PC_SCREEN COMSPEC
export PATH="$(dirname "$kinem"):\$PATH"
export CALC_PAUSE=0  # kinem14 without its pauses
stty -a >before.txt
"$program"
echo \$? >rc.txt
stty -a >after.txt
sleep 600
SCRIPT

tmux -L "$socket" -f /dev/null new-session -d -s t -x 80 -y 25 "bash $work/run.sh"

tw_socket="$socket"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
# The choice frame polls the mouse as well: it never blocks.
TW_SPIN=1
# Each key is typed once the program (or kinem14 under it) is blocked
# waiting for it.
pane() { tw_pane t "$@"; }
flag() { tmux -L "$socket" display -p -t t "#{$1}"; }
wait_for() { tw_wait t "$@"; }  # text [seconds]
keys() { tw_keys t "$@"; }
text() { tw_text t "$1"; }

wait_for "Нажмите любую клавишу..."
keys Enter
wait_for "Обучающая программа: регистрация"
text WORK; keys Enter
wait_for "Начать с кадра"
keys Enter
wait_for "Фамилия:"
text "Петров"; keys Enter
wait_for "Группа:"
text "ТМ-21"; keys Enter
wait_for "Что определяет программа кинематического анализа kinem14?"
# The highlight starts on option 1 wherever the shuffle put it; the right
# answer is option 2: Down goes to the next row, from the lowest to the top.
row_of() { pane | grep -nF -- "$1" | head -n 1 | cut -d: -f1; }
first="$(row_of "реакции в кинематических парах")"
right="$(row_of "положения, скорости и ускорения")"
steps=$(( (right - first + 3) % 3 ))
for _ in $(seq 1 "$steps"); do keys Down; tw_ready t; done
keys Enter
wait_for "Верно: kinem14 считает положения"
keys Enter
wait_for "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"
[ "$(flag alternate_on)" = 0 ] || { echo "kinem14 runs on the alternate screen"; exit 1; }
[ "$(flag mouse_any_flag)" = 0 ] || { echo "mouse reports left on for kinem14"; exit 1; }
keys C-d
wait_for "Вы вернулись из программы kinem14 к уроку."
[ "$(flag alternate_on)" = 1 ] || { echo "the lesson is not back on the alternate screen"; exit 1; }
tw_until 'tw_has t "Урок окончен. Нажмите Enter."' 5 || { echo "the frame is not whole"; pane; exit 1; }
if pane | grep -qF "КИНЕМАТИЧЕСКИЙ"; then echo "kinem14's screen is left on the lesson's"; pane; exit 1; fi
keys Enter
wait_for "ИТОГИ УРОКА"
keys Enter; keys Enter
wait_for "Обучающая программа: регистрация"
keys F8
tw_until '[ -s "$work/rc.txt" ] && [ -s "$work/after.txt" ]' || { echo "the run did not end"; pane; exit 1; }
rc="$(cat "$work/rc.txt")"
[ "$rc" = 0 ] || { echo "exit code $rc, expected 0"; pane; exit 1; }
diff "$work/before.txt" "$work/after.txt" || { echo "terminal settings changed"; exit 1; }
[ "$(flag alternate_on)" = 0 ] || { echo "alternate screen left on"; exit 1; }
echo "ok"
