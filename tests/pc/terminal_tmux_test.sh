#!/usr/bin/env bash
# The terminal front end in a real terminal (tmux): pc_demo's lines appear
# (in the middle of a terminal larger than 80x25), a key ends it, and the
# terminal is left as it was found, whichever way the program ends (an exit
# code, a crash, a signal from outside). A terminal smaller than 80x25 shows
# the size needed until it is made larger.
set -u
unset TMUX  # our own server, even when the tests run inside tmux
demo="$1"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
work=$(mktemp -d)
sock="pc-test-$$"
tmux_() { tmux -L "$sock" "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
# One session that outlives the cases keeps the server up, so a case that
# ends never takes the server down under a case that is starting.
tmux_ new-session -d -s keepalive "sleep 600"
# The cases run side by side, each in a session and a folder of its own;
# each failure is a line of one file.
fail() { echo "FAIL: $*"; echo "$*" >>"$work/failures"; }

tw_socket="$sock"
source "$(dirname "${BASH_SOURCE[0]}")/../support/terminal_wait.sh"
wait_for() { tw_until "$1"; }  # wait_for 'COMMAND'
# Waits until the pc_demo in session $1 has taken the keys sent to it and
# waits for the next.
taken() { tw_ready "$1" >/dev/null || fail "$1: pc_demo did not take the keys: $(tw_pane "$1" | head -3)"; }

# run_case NAME ARG ACTION: starts pc_demo ARG in a fresh pane, does ACTION
# (a key or a signal), then checks the screen and the terminal state.
run_case() {
  local name="$1" arg="$2" action="$3" expect_rc="$4"
  local dir="$work/$name"
  mkdir -p "$dir"
  cat >"$dir/run.sh" <<SCRIPT
echo \$\$ >"$dir/shell.pid"
stty -a >"$dir/before"
"$demo" $arg
echo \$? >"$dir/rc"
stty -a >"$dir/after"
echo "back in the shell"
sleep 60
SCRIPT
  tmux_ new-session -d -s "$name" -x 100 -y 30 "bash $dir/run.sh"
  if ! wait_for "tmux_ capture-pane -p -t $name | grep -q 'Press a key'"; then
    fail "$name: pc_demo's screen did not appear"
    tmux_ kill-session -t "$name"
    return
  fi
  tw_ready "$name" >/dev/null && tw_settled "$name"
  local screen
  screen=$(tmux_ capture-pane -p -t "$name")
  grep -q "pc_demo: line one through DOS" <<<"$screen" || fail "$name: DOS line missing"
  grep -q "pc_demo: строка два через BIOS" <<<"$screen" || fail "$name: Cyrillic BIOS line missing"
  [ "$(tmux_ display -p -t "$name" '#{alternate_on}')" = 1 ] || fail "$name: not on the alternate screen"
  # The 80x25 screen stands in the middle of the 100x30 pane: 10 columns
  # and 2 rows in. Attribute 1Eh: bright yellow (93) on blue (44).
  sed -n 3p <<<"$screen" | grep -q '^          pc_demo: line one through DOS' ||
    fail "$name: the screen is not in the middle of the terminal"
  tmux_ capture-pane -e -p -t "$name" | sed -n 6p | grep -qF $'\e[93m\e[44mpc_demo: yellow on blue' ||
    fail "$name: the coloured line lost its colours"
  [ "$(tmux_ display -p -t "$name" '#{cursor_x},#{cursor_y},#{cursor_flag}')" = "24,7,1" ] ||
    fail "$name: the cursor is not after 'Press a key...'"
  case "$action" in
    key:*) tmux_ send-keys -t "$name" "${action#key:}" ;;
    signal:*)  # the one child of the pane's script is pc_demo
      kill "-${action#signal:}" $(ps -o pid= --ppid "$(cat "$dir/shell.pid")") ;;
  esac
  if ! wait_for "[ -s $dir/after ]"; then
    fail "$name: pc_demo did not end"
    tmux_ kill-session -t "$name"
    return
  fi
  [ "$(cat "$dir/rc")" = "$expect_rc" ] || fail "$name: exit code $(cat "$dir/rc"), expected $expect_rc"
  diff -u "$dir/before" "$dir/after" >/dev/null || fail "$name: terminal settings changed: $(diff "$dir/before" "$dir/after" | tr '\n' ' ')"
  wait_for "tmux_ capture-pane -p -t $name | grep -q 'back in the shell'" || fail "$name: the shell's screen is not back"
  [ "$(tmux_ display -p -t "$name" '#{alternate_on}')" = 0 ] || fail "$name: still on the alternate screen"
  [ "$(tmux_ display -p -t "$name" '#{cursor_flag}')" = 1 ] || fail "$name: cursor left hidden"
  tmux_ kill-session -t "$name"
}

run_case plain "" "key:Enter" 0 &
run_case code "7" "key:F5" 7 &
run_case crash "crash" "key:x" 139 &
run_case throw "throw" "key:y" 134 &
run_case sigint "" "signal:INT" 130 &
run_case sigterm "" "signal:TERM" 143 &
run_case sighup "" "signal:HUP" 129 &

# A terminal smaller than 80x25 shows one line with the size needed; keys
# typed meanwhile are dropped; made large enough, it shows the screen.
size_case() {
  local name=small
  tmux_ new-session -d -s "$name" -x 70 -y 20 "$demo keys; sleep 60"
  wait_for "tmux_ capture-pane -p -t $name | grep -q 'This terminal is 70x20; the screen needs 80x25 or more.'" ||
    { fail "$name: no line with the size needed: $(tmux_ capture-pane -p -t $name | head -3)"; return; }
  tmux_ capture-pane -p -t "$name" | grep -q 'pc_demo' && fail "$name: the screen is drawn into a small terminal"
  tw_ready "$name" >/dev/null
  tw_keys "$name" F1
  taken "$name"
  tmux_ resize-window -t "$name" -x 80 -y 25
  wait_for "tmux_ capture-pane -p -t $name | grep -q 'Press a key'" || { fail "$name: no screen once large enough"; return; }
  [ "$(tmux_ capture-pane -p -t "$name" | sed -n 1p)" = "pc_demo: line one through DOS" ] ||
    fail "$name: at 80x25 the screen does not start at the top left"
  tmux_ capture-pane -p -t "$name" | grep -q 'key 3B00' && fail "$name: a key typed at the size line reached the program"
  tmux_ resize-window -t "$name" -x 120 -y 40
  wait_for "tmux_ capture-pane -p -t $name | sed -n 8p | grep -q '^                    pc_demo: line one'" ||
    fail "$name: at 120x40 the screen is not in the middle: $(tmux_ capture-pane -p -t $name | sed -n 8p)"
  tmux_ resize-window -t "$name" -x 60 -y 30
  wait_for "tmux_ capture-pane -p -t $name | grep -q 'This terminal is 60x30'" || fail "$name: narrowed, no size line"
  tmux_ resize-window -t "$name" -x 80 -y 25
  wait_for "tmux_ capture-pane -p -t $name | grep -q 'Press a key'" || fail "$name: no screen after the second resize"
  tmux_ send-keys -t "$name" Escape
  tmux_ kill-session -t "$name"
}
size_case &

# Keys as tmux sends them arrive as the BIOS key words of a PC keyboard
# (at most 18 a run, so that none scrolls off pc_demo's screen).
keys_case() {
  local name="$1" sent="$2" expected="$3" literal="${4:-}"
  tmux_ new-session -d -s "$name" -x 100 -y 40 "$demo keys; sleep 60"
  wait_for "tmux_ capture-pane -p -t $name | grep -q 'Press a key'" || { fail "$name: no screen"; return; }
  tw_ready "$name" >/dev/null
  for k in $sent; do
    tw_keys "$name" "$k"
    taken "$name"
  done
  [ -n "$literal" ] && tw_text "$name" "$literal"
  local last="${expected##* }" got
  wait_for "tmux_ capture-pane -p -t $name | grep -q 'key $last'" || true
  got=$(tmux_ capture-pane -p -t "$name" | grep -o 'key [0-9A-F]\{4\}' | cut -c5- | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "$expected" ] || fail "$name: got '$got', expected '$expected'"
  tmux_ send-keys -t "$name" Escape
  tmux_ kill-session -t "$name"
}
keys_case keys1 "F1 Up Down Left Right Home End PPage NPage IC DC F2 F3 F10 C-Home C-End" \
  "3B00 4800 5000 4B00 4D00 4700 4F00 4900 5100 5200 5300 3C00 3D00 4400 7700 7500" &
keys_case keys2 "Enter C-j BSpace Tab C-c C-z C-\\ M-l M-e M-0" \
  "1C0D 240A 0E08 0F09 2E03 2C1A 2B1C 2600 1200 8100 2CEF 1E94 2C7A" "яФz" &
keys_case keys3 "KP- KP+ KP* KP7 KPEnter - +" "4A2D 4E2B 372A 4737 1C0D 0C2D 0D2B" &
wait

[ -s "$work/failures" ] && exit 1
echo "all terminal cases passed"
