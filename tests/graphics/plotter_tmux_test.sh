#!/usr/bin/env bash
# The demo course's plotter in a real terminal (tmux) of 80 x 25: the
# crank-slider's piston curve typed as frame 102 says shows as half blocks,
# the window's frame in white, the curve in blue and the legend lines in
# their colours; leaving the plotter goes on to the lesson's next frame.
# Usage: plotter_tmux_test.sh PROGRAM COURSE_FOLDER (holding DEMO.VRX and VERANT.SYS)
set -u
unset TMUX
program="$(realpath "$1")"
course="$(realpath "$2")"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
work=$(mktemp -d)
sock="plotter-test-$$"
tmux_() { tmux -L "$sock" "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wait_for() {
  for _ in $(seq 1 100); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}
shows() { tmux_ capture-pane -p -t p | grep -qF -- "$1"; }
# Types a line once the screen shows the text.
answer() {  # text to wait for, keys
  wait_for "shows '$1'" || fail "no '$1' on the screen"
  sleep 0.2
  [ -n "$2" ] && tmux_ send-keys -t p -l "$2"
  tmux_ send-keys -t p Enter
}
cp "$course/DEMO.VRX" "$course/VERANT.SYS" "$work/"

cat >"$work/run.sh" <<SCRIPT
cd "$work"
unset PC_FRONTEND PC_KEYS PC_SCREEN
"$program" 2>"$work/stderr"
sleep 60
SCRIPT
tmux_ new-session -d -s p -x 80 -y 25 "bash $work/run.sh"

answer "Нажмите любую клавишу" ""
answer "Раздел курса" "LINKS"
answer "Начать с кадра" "102"
answer "Фамилия" "PETROV"
answer "Группа" "TM"
answer "Постройте его график" ""
wait_for "tmux_ capture-pane -p -t p | grep -q '▀'" || fail "no graphics screen"
sleep 0.3
# The formula, then the ranges X 0 to 6.2832, Y 0.2 to 0.6 (each field
# edited over its 0).
for keys in "0.1*COS(X)+SQRT(0.16-0.01*SIN(X)^2)" 0 6.2832 0.2 0.6; do
  tmux_ send-keys -t p -l "$keys"
  tmux_ send-keys -t p Enter
  sleep 0.2
done
sleep 1

# Each cell is two picture rows: the upper in the foreground, the lower in
# the background colour. Cells of a terminal colour per row, 1 to 25.
tmux_ capture-pane -e -p -t p >"$work/pane"
python3 - "$work/pane" >"$work/counts" <<'PY'
import re, sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")[:25]
for number, row in enumerate(rows, 1):
    fg = bg = 0
    count = {}
    for m in re.finditer(r"\x1b\[([0-9;]*)m|(.)", row):
        if m.group(1) is not None:
            for p in filter(None, m.group(1).split(";")):
                p = int(p)
                if 30 <= p <= 37 or 90 <= p <= 97: fg = p
                if 40 <= p <= 47 or 100 <= p <= 107: bg = p - 10
                if p == 0: fg = bg = 0
        elif m.group(2) == "▀":
            for colour in {fg, bg}: count[colour] = count.get(colour, 0) + 1
    print(number, " ".join(f"{c}:{n}" for c, n in sorted(count.items())))
PY
cells() {  # row, colour: cells with the colour in either half
  awk -v row="$1" -v colour="$2" '$1 == row { n = 0; for (i = 2; i <= NF; i++) { split($i, a, ":"); if (a[1] == colour) n = a[2] } print n }' "$work/counts"
}
# The window (columns 220 to 620 of 640, rows 25 to 130 of 480): its top
# edge white across some 50 cells on row 2.
[ "$(cells 2 97)" -ge 48 ] || fail "the window's frame is missing: $(grep '^2 ' "$work/counts")"
# The curve in blue (PC colour 1: the terminal's 34) on the rows of the window.
blue=0
for row in 2 3 4 5 6 7; do blue=$((blue + $(cells $row 34))); done
[ "$blue" -ge 50 ] || fail "the curve is missing: $blue blue cells"
# The legend lines below the window: green, cyan, red, magenta on one row.
legend=0
for row in 7 8; do
  for colour in 32 36 31 35; do [ "$(cells $row $colour)" -gt 0 ] && legend=$((legend + 1)); done
done
[ "$legend" -ge 4 ] || fail "the legend lines are missing"

tmux_ send-keys -t p Escape
sleep 0.3
tmux_ send-keys -t p y
wait_for "shows 'Урок окончен'" || fail "leaving the plotter did not go on to frame 104"
[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
