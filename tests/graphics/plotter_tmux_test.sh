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
tw_socket="$sock"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
wait_for() { tw_until "$1"; }  # wait_for 'COMMAND'
shows() { tw_has p "$1"; }
# Types a line once the screen shows the text and the program waits.
answer() {  # text to wait for, keys
  tw_wait p "$1" >/dev/null || fail "no '$1' on the screen"
  [ -n "$2" ] && tw_text p "$2"
  tw_keys p Enter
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
# The formula, then the ranges X 0 to 6.2832, Y 0.2 to 0.6 (each field
# edited over its 0), each once the plotter waits for it.
for keys in "0.1*COS(X)+SQRT(0.16-0.01*SIN(X)^2)" 0 6.2832 0.2 0.6; do
  tw_ready p || fail "the plotter does not wait for '$keys'"
  tw_text p "$keys"
  tw_keys p Enter
done
# The curve drawn: the plotter waits again, and the pane stays the same.
tw_ready p || fail "the plotter does not wait after drawing"
tw_settled p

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

tw_keys p Escape
tw_ready p || fail "the plotter does not wait after Esc"
tw_keys p y
wait_for "shows 'Урок окончен'" || fail "leaving the plotter did not go on to frame 104"
[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
