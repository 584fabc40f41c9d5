# Waiting on a program in a tmux pane by what it does, not by fixed pauses.
# Sourced by the terminal tests; the caller sets tw_socket (its tmux -L name).
#
# A program is ready for the next key when every process in the pane (the
# pane's shell and what it started) is blocked: waiting for a child, or for
# the terminal. A key typed earlier may reach a frame before it empties the
# keyboard buffer, or be taken with an Esc still pending as one sequence.
# What a process waits in is read from /proc/PID/syscall; where that cannot
# be read, a fixed pause stands in for it.
#
#   tw_pane SESSION [capture-pane options]   the pane's text
#   tw_keys SESSION KEYS...                   send-keys (tw_text: literally);
#                                             a wait covers the first keys sent
#                                             since the last: a key that must be
#                                             taken alone (a lone Esc) gets its own
#   tw_wait SESSION TEXT [SECONDS]            TEXT on the pane, the program ready
#   tw_ready SESSION [SECONDS]                until the program is ready
#   tw_settled SESSION                        until the pane stays the same
#   tw_until 'COMMAND' [SECONDS]              until COMMAND succeeds
# SECONDS only matter when a test fails: by default TW_TIMEOUT, 300.
# TW_SPIN=1 counts a program that polls the terminal every millisecond (a
# menu that also watches the mouse) as ready too, once it has gone on so a
# moment.

tw_socket="${tw_socket:-}"
TW_SPIN=${TW_SPIN:-}
tw_timeout=${TW_TIMEOUT:-300}

tmux_tw() { tmux -L "$tw_socket" "$@"; }

# Whether /proc/PID/syscall of another process can be read here (the
# numbers below are x86-64's).
tw_probe_syscalls() {
  [ "$(uname -m)" = x86_64 ] || return 1
  local probe line ok=1
  sleep 5 &
  probe=$!
  for _ in $(seq 1 100); do
    if read -r line 2>/dev/null <"/proc/$probe/syscall" && [ "${line%% *}" = 230 ]; then
      ok=0
      break
    fi
    sleep 0.01
  done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
  return $ok
}
if tw_probe_syscalls; then tw_have_syscalls=1; else tw_have_syscalls=; fi

# tw_children PID: sets tw_kids to its children's pids.
tw_children() {
  local t kids
  tw_kids=""
  for t in /proc/"$1"/task/*/children; do
    kids=""
    read -r kids 2>/dev/null <"$t" || true  # one line with no line end
    tw_kids+=" $kids"
  done
  return 0
}

tw_note_timed() { if [ "$1" -gt "$tw_timed_ms" ]; then tw_timed_ms="$1"; fi; }

# tw_blocked PID: 0 when PID and everything below it are blocked with no
# time-out (in a wait for a child, or for the terminal); 2 when one of them
# waits for the terminal with a time-out (a program that looks at the clock
# between keys, a lone Esc that may start a sequence, a pause); 1 otherwise.
# tw_timed_ms grows to the longest such time-out (the caller sets it to 0).
tw_blocked() {
  local nr a1 a2 a3 a4 a5 rest kids k worst=0
  read -r nr a1 a2 a3 a4 a5 rest 2>/dev/null <"/proc/$1/syscall" || return 1
  case "$nr" in
    7)  # poll(fds, n, timeout)
      [ "$a3" = 0xffffffff ] && return 0
      [ "$a3" = 0x0 ] && return 1
      [ "$a3" = 0x1 ] && [ -z "$TW_SPIN" ] && return 1
      tw_note_timed $((a3))
      return 2
      ;;
    271) [ "$a3" = 0x0 ] && return 0; tw_note_timed 1000; return 2 ;;       # ppoll(fds, n, timeout, ...)
    23 | 270) [ "$a5" = 0x0 ] && return 0; tw_note_timed 1000; return 2 ;;  # select, pselect6
    0) [ "$a1" = 0x0 ] ;;                               # read(0, ...)
    61 | 247)                                           # wait4, waitid
      tw_children "$1"
      kids="$tw_kids"
      [ -n "${kids// /}" ] || return 1
      for k in $kids; do
        tw_blocked "$k"
        case $? in 1) return 1 ;; 2) worst=2 ;; esac
      done
      return $worst
      ;;
    *) return 1 ;;
  esac
}

# tw_count_switches PID: sets tw_count to the voluntary context switches of
# PID and of each process below it, with their pids; it changes when a
# blocked program wakes, and when a process comes or goes.
tw_count_switches() {
  tw_count=""
  tw_add_switches "$1"
}
tw_add_switches() {
  local key value rest k kids
  while read -r key value rest; do
    if [ "$key" = voluntary_ctxt_switches: ]; then tw_count+=" $1:$value"; fi
  done 2>/dev/null <"/proc/$1/status" || true
  tw_children "$1"
  kids="$tw_kids"
  for k in $kids; do tw_add_switches "$k"; done
  return 0
}

tw_describe() {  # PID: what each process below it waits in
  local line k kids
  read -r line 2>/dev/null <"/proc/$1/syscall" || true
  echo "  $1 $(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null): ${line:-gone}"
  tw_children "$1"
  kids="$tw_kids"
  for k in $kids; do tw_describe "$k"; done
  return 0
}

# tw_pane_pid SESSION: sets tw_pid to the pid of the pane's first process.
declare -gA tw_pane_pids=()
tw_pane_pid() {
  if [ -z "${tw_pane_pids[$1]:-}" ]; then
    tw_pane_pids[$1]="$(tmux_tw display -p -t "$1" '#{pane_pid}')" || return 1
  fi
  tw_pid="${tw_pane_pids[$1]}"
}

# tw_is_ready SESSION: the program in SESSION is blocked, and it has woken
# since the first keys sent to it after it was last ready. A wait with a
# time-out counts once it has held with no wake-up: a short one (a lone Esc
# waiting for the rest of a sequence) until it must have run out, a long
# one (a program that sleeps until the clock's next second) a moment.
declare -gA tw_switches_at_keys=() tw_held_count=() tw_held_since=()
tw_short_ms=100
tw_is_ready() {
  local state now hold
  tw_pane_pid "$1" || return 1
  tw_timed_ms=0
  tw_blocked "$tw_pid"
  state=$?
  [ "$state" != 1 ] || return 1
  tw_count_switches "$tw_pid"
  local since="${tw_switches_at_keys[$1]:-}"
  [ -z "$since" ] || [ "$tw_count" != "$since" ] || return 1
  [ "$state" = 0 ] && return 0
  # What must hold: the wait and the count of wake-ups; for a program that
  # polls every millisecond (it wakes all the time), the wait alone.
  local held="$tw_timed_ms:$tw_count"
  hold=10
  if [ "$tw_timed_ms" -le "$tw_short_ms" ]; then hold=$((tw_timed_ms + 10)); fi
  if [ "$tw_timed_ms" = 1 ]; then
    held=1
    hold=30
  fi
  now="${EPOCHREALTIME/./}"
  if [ "${tw_held_count[$1]:-}" != "$held" ]; then
    tw_held_count[$1]="$held"
    tw_held_since[$1]="$now"
    return 1
  fi
  [ $((now - tw_held_since[$1])) -ge $((hold * 1000)) ]
}

tw_pane() {
  local session="$1"
  shift
  tmux_tw capture-pane -p "$@" -t "$session"
}

tw_keys() {
  local session="$1"
  shift
  # The count while the program was still waiting: keys sent after the
  # first of a group need not find it waiting.
  if [ -n "$tw_have_syscalls" ] && [ -z "${tw_switches_at_keys[$session]:-}" ] && tw_pane_pid "$session"; then
    tw_count_switches "$tw_pid"
    tw_switches_at_keys[$session]="$tw_count"
  fi
  tmux_tw send-keys -t "$session" "$@"
}
tw_text() { tw_keys "$1" -l -- "$2"; }

# Pauses between looks without starting a process: a read with a time-out
# from a pipe that nothing writes to.
exec {tw_nap_fd}<> <(:)
tw_nap() { read -rt "$1" -u "$tw_nap_fd" || true; }

# Looks often at first, then every 20 ms: most waits are short, and a look
# that asks tmux starts a process.
tw_until() {  # 'COMMAND' [SECONDS]
  local end=$((SECONDS + ${2:-$tw_timeout})) nap=1
  while ! eval "$1"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    if [ "$nap" -lt 10 ]; then tw_nap "0.00$nap"; else tw_nap "0.0$nap"; fi
    [ "$nap" -ge 20 ] || nap=$((nap * 2))
  done
}

tw_ready() {  # SESSION [SECONDS]
  if [ -z "$tw_have_syscalls" ]; then
    sleep 0.3
    return 0
  fi
  if ! tw_until "tw_is_ready '$1'" "${2:-}"; then
    echo "the program in $1 did not come to wait for a key:"
    tw_pane_pid "$1" && tw_describe "$tw_pid"
    return 1
  fi
  unset "tw_switches_at_keys[$1]" "tw_held_count[$1]" "tw_held_since[$1]"
}

# tw_settled SESSION: until the pane (its cells, colours and cursor) has
# stayed the same for a moment: tmux has drawn all that the program wrote.
# For checks of the screen once the program is ready.
tw_settled() {
  local before now
  before="$(tw_pane "$1" -e; tmux_tw display -p -t "$1" '#{cursor_x},#{cursor_y},#{cursor_flag}')"
  for _ in $(seq 1 1000); do
    tw_nap 0.02
    now="$(tw_pane "$1" -e; tmux_tw display -p -t "$1" '#{cursor_x},#{cursor_y},#{cursor_flag}')"
    [ "$now" = "$before" ] && return 0
    before="$now"
  done
  return 0
}

tw_has() {  # SESSION TEXT
  local screen
  screen="$(tw_pane "$1")"
  [[ "$screen" == *"$2"* ]]
}

# The pane is read once the program is ready (a look at /proc costs no
# process), and again while the text is not there yet.
tw_wait() {  # SESSION TEXT [SECONDS]
  tw_wanted="$2"
  if [ -z "$tw_have_syscalls" ]; then
    tw_until "tw_has '$1' \"\$tw_wanted\"" "${3:-}" || { tw_wait_failed "$1" "$2"; return 1; }
    sleep 0.3
    return 0
  fi
  tw_until "tw_is_ready '$1' && tw_has '$1' \"\$tw_wanted\"" "${3:-}" || { tw_wait_failed "$1" "$2"; return 1; }
  unset "tw_switches_at_keys[$1]" "tw_held_count[$1]" "tw_held_since[$1]"
}
tw_wait_failed() {  # SESSION TEXT
  if tw_has "$1" "$2"; then
    echo "the program in $1 did not come to wait for a key:"
    tw_pane_pid "$1" && tw_describe "$tw_pid"
  else
    echo "timed out waiting for: $2"
  fi
  echo "--- pane ---"
  tw_pane "$1"
}
