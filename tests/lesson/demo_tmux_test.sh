#!/usr/bin/env bash
# The demo course played in a real terminal (tmux) from registration to the
# end of its lesson, with a wrong and a right typed answer in Russian, a
# key answer and typed numbers that a frame computes with; then F8 ends the
# run with exit code 0 and the terminal is as it was.
# Usage: demo_tmux_test.sh PROGRAM COURSE_FOLDER (holding DEMO.VRX, VERANT.SYS and LINKAGES.TXT)
set -euo pipefail
program="$(realpath "$1")"
course="$(realpath "$2")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work="$(mktemp -d)"
socket="demo-test-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$course/DEMO.VRX" "$course/VERANT.SYS" "$course/LINKAGES.TXT" "$work/"

cat >"$work/run.sh" <<SCRIPT
cd "$work"
unset PC_FRONTEND PC_KEYS PC_SCREEN
stty -a >before.txt
bash -c 'echo \$\$ >pid.txt; exec "\$0"' "$program"
echo \$? >rc.txt
stty -a >after.txt
sleep 600
SCRIPT

tmux -L "$socket" -f /dev/null new-session -d -s t -x 80 -y 25 "bash $work/run.sh"

tw_socket="$socket"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
# A frame is on the screen a moment before the lesson empties the keyboard
# buffer and waits: each key is typed once the program is blocked waiting
# for it, so none is lost.
pane() { tw_pane t "$@"; }
wait_for() { tw_wait t "$@"; }  # text [seconds]
keys() { tw_keys t "$@"; }
text() { tw_text t "$1"; }

wait_for "Нажмите любую клавишу..."
keys Enter
wait_for "Обучающая программа: регистрация"
text LINKS; keys Enter
wait_for "Начать с кадра"
keys Enter
wait_for "Фамилия:"
text "Петров"; keys Enter
wait_for "Группа:"
text "ТМ-21"; keys Enter
wait_for "СТРОЕНИЕ РЫЧАЖНЫХ МЕХАНИЗМОВ"
keys Enter
wait_for "Вопрос 1."
text "балка"; keys Enter
wait_for "Неверно. Подумайте ещё раз"
cursor() { tmux -L "$socket" display -p -t t '#{cursor_x},#{cursor_y},#{cursor_flag}'; }
# The service menu reads one character at its field (the cursor hidden,
# as for every one-character field, but standing there); Esc goes back to
# the frame, whose answer field has the cursor again.
keys F2
wait_for "СЛУЖЕБНОЕ МЕНЮ"
tw_until '[ "$(cursor)" = "24,8,0" ]' 5 || { echo "the menu's cursor is at $(cursor), not at its field 24,8"; pane; exit 1; }
keys Escape
wait_for "Вопрос 1."
tw_until '[ "$(cursor)" = "9,5,1" ]' 5 || { echo "back at the frame the cursor is at $(cursor), not in the answer field"; exit 1; }
keys F1
wait_for "РЕЗУЛЬТАТЫ РАБОТЫ"
wait_for "Петров"
keys Enter
wait_for "Вопрос 1."
# The field keeps the wrong answer: clear it and type the right one.
keys Home; keys M-l
text "стойка"; keys Enter
wait_for "Вопрос 2."
text "кривошип"; keys Enter
wait_for "Вопрос 3."
keys Up
wait_for "одним входным звеном - кривошипом"
keys Enter
# The text viewer on the course's text about linkages: the end, the start, F5.
wait_for "РЫЧАЖНЫЕ МЕХАНИЗМЫ КУРСА"
keys C-NPage
wait_for "КОНЕЦ ФАЙЛА"
keys C-PPage
wait_for "НАЧАЛО ФАЙЛА"
keys F5
wait_for "Прочитайте текст о рычажных механизмах"
keys Enter
# The calculator frame: its explanation, a formula, Esc back to the frame.
wait_for "Наберите формулу над переменными"
keys Enter
wait_for "Формат списка"
text "W=3*3-2*4"; keys Enter
wait_for "Результат M = 1E+0"
keys Escape
wait_for "Проверим подвижность четырёхзвенника"
keys Enter
# The degrees of freedom of a four-bar linkage: n, p5 and p4 typed, W computed.
wait_for "Число подвижных звеньев n:"
text 3; keys Enter
wait_for "Число низших пар p5"
text 4; keys Enter
wait_for "Число высших пар p4:"
text 0; keys Enter
wait_for "Подвижность механизма W = 1"
keys Enter
wait_for "Урок окончен. Нажмите Enter."
keys Enter
wait_for "ИТОГИ УРОКА"
keys Enter; keys Enter
wait_for "Обучающая программа: регистрация"
keys F8
tw_until '[ -s "$work/rc.txt" ] && [ -s "$work/after.txt" ]' || { echo "the run did not end"; pane; exit 1; }

rc="$(cat "$work/rc.txt")"
[ "$rc" = 0 ] || { echo "exit code $rc, expected 0"; pane; exit 1; }
diff "$work/before.txt" "$work/after.txt" || { echo "terminal settings changed"; exit 1; }
[ "$(tmux -L "$socket" display -p -t t '#{alternate_on}')" = 0 ] || { echo "alternate screen left on"; exit 1; }
echo "ok"
