// A program in a real terminal: a tmux pane on a server of its own, driven
// by keys, and waited on by what the program does instead of fixed pauses
// (the same rules as terminal_wait.sh for the shell tests).
//
// The program is ready for the next key when every process in the pane is
// blocked: waiting for a child, or for the terminal (a wait with a time-out
// once it has held a moment with no wake-up). What a process waits in is
// read from /proc/PID/syscall; where that cannot be read, a fixed pause
// stands in for it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tests {

class TmuxSession {
 public:
  // Starts the shell command `command` in a pane of `columns` x `rows`, in
  // `folder` when one is given.
  TmuxSession(const std::string& command, int columns, int rows, const std::string& folder = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }

  // The pane's rows as text.
  std::vector<std::string> Pane() const;
  // The keys named in `keys` (tmux's names, separated by spaces).
  void Keys(const std::string& keys);
  // The text typed literally.
  void Text(const std::string& text);
  // A line typed and Enter.
  void Line(const std::string& line);

  // Waits until `done` holds; false when `seconds` passed first.
  static bool WaitUntil(const std::function<bool()>& done, double seconds = 60);
  // Waits until the program is ready for the next key, having woken since
  // the first keys sent after it was last ready (keys sent after those are
  // not waited for: a key that must be taken before the next, such as a
  // lone Esc, is followed by a wait of its own).
  bool WaitReady(double seconds = 60);
  // One look: whether the program is ready now (then the keys are
  // forgotten); for waits that end on something else too.
  bool ReadyNow();
  // Waits until row `row` (from 1; 0: any row) shows `text`; the pane as it
  // was then, or blank rows on failure.
  std::vector<std::string> WaitForText(int row, const std::string& text, double seconds = 60);
  // The same, then waits for the program to be ready.
  std::vector<std::string> WaitFor(int row, const std::string& text, double seconds = 60);

  // The pid of the pane's first process (the shell running the command).
  pid_t PanePid() const;
  // What each process of the pane waits in, for failure messages.
  std::string Describe() const;

 private:
  // Runs tmux on the session's server with `arguments`; its exit status,
  // its output into `out` when given.
  int Run(const std::vector<std::string>& arguments, std::string* out) const;
  std::string Output(const std::vector<std::string>& arguments) const;
  void Send(const std::vector<std::string>& arguments);
  // 0: blocked with no time-out; 2: waits with a time-out of `timedMs`
  // at most; 1: otherwise.
  int Blocked(pid_t pid, long& timedMs) const;
  std::string Switches(pid_t pid) const;
  bool WaitShown(int row, const std::string& text, double seconds, bool ready,
                 std::vector<std::string>& pane);

  std::string socket_;
  int rows_ = 0;
  bool started_ = false;
  mutable pid_t panePid_ = 0;
  std::string switchesAtKeys_;  // empty: no keys since the program was last ready
  std::string heldState_;
  double heldSince_ = 0;
};

}  // namespace tests
