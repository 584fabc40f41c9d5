/*
 * Drives a program in a tmux pane by starting a tmux client for each request, and judges from
 * /proc when the program wants input. Keys, Text and Line go through Send, which notes the
 * context-switch counts of the pane's processes before the first key of a group. ReadyNow then
 * requires that these counts have moved and that Blocked finds the whole process tree waiting. The
 * wait methods repeat such looks through WaitUntil, and the noted counts and the held state carry
 * over from one look to the next.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tests {
namespace {

constexpr long kShortWaitMs = 100;  // longer than a lone Esc waits for the rest of a sequence

// A steady clock, so setting the system time does not disturb a wait; only differences between two
// values mean anything.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Gives an empty string when the file cannot be read, which callers take for a process that is
// gone or closed to them.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::vector<pid_t> Children(pid_t pid) {
  std::vector<pid_t> children;
  std::istringstream in(
      FirstLine("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  for (pid_t child = 0; in >> child;) children.push_back(child);
  return children;
}

// Whether /proc/PID/syscall of another process can be read here (the
// numbers used are x86-64's).
bool SyscallsReadable(pid_t pid) {
  static const bool x86_64 = [] {
    utsname name{};
    return uname(&name) == 0 && std::string(name.machine) == "x86_64";
  }();
  return x86_64 && !FirstLine("/proc/" + std::to_string(pid) + "/syscall").empty();
}

}  // namespace

TmuxSession::TmuxSession(const std::string& command, int columns, int rows, const std::string& folder)
    : rows_(rows) {
  // The process id and the counter give each session a server of its own, so the destructor's
  // kill-server cannot end another's.
  static std::atomic<int> sessions{0};
  socket_ = "tests_" + std::to_string(getpid()) + "_" + std::to_string(++sessions);
  std::vector<std::string> start = {"new-session",        "-d", "-x", std::to_string(columns), "-y",
                                    std::to_string(rows), "-s", "t"};
  if (!folder.empty()) start.insert(start.end(), {"-c", folder});
  // A lone ";" separates two tmux commands in one call. The status line is switched off because it
  // would take a row from the pane.
  start.insert(start.end(), {command, ";", "set", "-g", "status", "off"});
  started_ = Run(start, nullptr) == 0;
}

TmuxSession::~TmuxSession() { Run({"kill-server"}, nullptr); }

int TmuxSession::Run(const std::vector<std::string>& arguments, std::string* out) const {
  // An empty configuration keeps the user's own tmux settings out of the tests.
  std::vector<std::string> words = {"tmux", "-L", socket_, "-f", "/dev/null"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must not change until the spawn is done.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "tmux", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, the read below would never come to an end of file.
  close(pipeFds[1]);
  char buffer[4096];
  // Read to the end even when out is null, and before waitpid: a client blocked on a full pipe
  // would never exit.
  for (ssize_t got = 0; (got = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    if (out) out->append(buffer, std::size_t(got));
  }
  close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TmuxSession::Output(const std::vector<std::string>& arguments) const {
  std::string out;
  Run(arguments, &out);
  return out;
}

std::vector<std::string> TmuxSession::Pane() const {
  std::vector<std::string> lines;
  std::istringstream in(Output({"capture-pane", "-p", "-t", "t"}));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Padded to the full height, so a row index holds even when tmux gave fewer lines or failed.
  lines.resize(std::size_t(rows_));
  return lines;
}

pid_t TmuxSession::PanePid() const {
  // Kept once known; a failed request converts to 0 and is therefore made again next time.
  if (panePid_ == 0) panePid_ = pid_t(std::atol(Output({"display", "-p", "-t", "t", "#{pane_pid}"}).c_str()));
  return panePid_;
}

void TmuxSession::Send(const std::vector<std::string>& arguments) {
  // The count while the program was still waiting: keys sent after the
  // first of a group need not find it waiting.
  if (switchesAtKeys_.empty()) switchesAtKeys_ = Switches(PanePid());
  Run(arguments, nullptr);
}

void TmuxSession::Keys(const std::string& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "t"};
  std::istringstream names(keys);
  for (std::string name; names >> name;) arguments.push_back(name);
  Send(arguments);
}

// With -l the text is not taken for key names, and -- lets it begin with a dash.
void TmuxSession::Text(const std::string& text) { Send({"send-keys", "-t", "t", "-l", "--", text}); }

void TmuxSession::Line(const std::string& line) {
  Send({"send-keys", "-t", "t", "-l", "--", line, ";", "send-keys", "-t", "t", "Enter"});
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done, double seconds) {
  // Often at first, then every 20 ms: most waits are short, and a look that
  // asks tmux starts a process.
  const double end = Now() + seconds;
  // The naps run 1, 2, 4, 8, 16, 20, 20 ms. The condition is looked at before the clock, so one
  // that already holds succeeds even with no time allowed.
  for (int nap = 1; !done(); nap = std::min(2 * nap, 20)) {
    if (Now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(nap));
  }
  return true;
}

int TmuxSession::Blocked(pid_t pid, long& timedMs) const {
  const std::vector<std::string> call = Words(FirstLine("/proc/" + std::to_string(pid) + "/syscall"));
  // A blocked call shows its number and then its arguments, so call[1] is the first one. A running
  // process shows a single word.
  if (call.size() < 6) return 1;  // running, or gone
  const long number = std::atol(call[0].c_str());
  // Keeps the longest time-out met across the whole process tree, as that is the one ReadyNow must
  // sit out.
  auto timed = [&timedMs](long ms) {
    if (ms > timedMs) timedMs = ms;
    return 2;
  };
  switch (number) {
    case 7: {  // poll(fds, n, timeout)
      // The time-out is a 32-bit int printed from a 64-bit register, so the upper half is masked
      // off: -1 becomes ffffffff, no time-out, and 0x64 becomes 100 ms.
      const long timeout = long(std::strtoul(call[3].c_str(), nullptr, 16) & 0xffffffffu);
      if (timeout == 0xffffffffL) return 0;
      if (timeout == 0) return 1;
      return timed(timeout);
    }
    case 271:  // ppoll(fds, n, timeout, ...)
      // Here the time-out is a pointer and its value is not looked up; 1000 stands for a long
      // wait, being above kShortWaitMs.
      return call[3] == "0x0" ? 0 : timed(1000);
    case 23:   // select
    case 270:  // pselect6
      return call[5] == "0x0" ? 0 : timed(1000);
    case 0:  // read(fd, ...)
      // A read counts as waiting for keys on descriptor 0 alone; one from another descriptor
      // counts as busy.
      return call[1] == "0x0" ? 0 : 1;
    case 61:     // wait4
    case 247: {  // waitid
      // A waiting parent is as idle as its children: one busy child makes the result 1, otherwise
      // one timed child makes it 2. With no child listed the wait is about to end, so it counts as
      // busy.
      const std::vector<pid_t> children = Children(pid);
      if (children.empty()) return 1;
      int worst = 0;
      for (pid_t child : children) {
        const int state = Blocked(child, timedMs);
        if (state == 1) return 1;
        if (state == 2) worst = 2;
      }
      return worst;
    }
    default:
      return 1;
  }
}

// Builds a text such as " 100:5 101:12" over the process and its descendants, so a process that
// starts or ends changes it as surely as a wake-up does.
std::string TmuxSession::Switches(pid_t pid) const {
  std::string all;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    // Matching at position 0 leaves out the nonvoluntary count, whose name contains this one.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
      all += " " + std::to_string(pid) + ":" + Words(line).at(1);
  }
  for (pid_t child : Children(pid)) all += Switches(child);
  return all;
}

bool TmuxSession::ReadyNow() {
  const pid_t pane = PanePid();
  if (!SyscallsReadable(pane)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    switchesAtKeys_.clear();
    return true;
  }
  long timedMs = 0;
  const int state = Blocked(pane, timedMs);
  if (state == 1) return false;
  const std::string switches = Switches(pane);
  // Equal counts mean that nothing has woken since the keys were sent, so the program is still in
  // its old wait and has not taken them.
  if (!switchesAtKeys_.empty() && switches == switchesAtKeys_) return false;
  if (state == 2) {
    // A wait with a time-out: it must hold with no wake-up, a short one
    // until it must have run out, a long one (a program that looks at the
    // clock between keys) a moment.
    const double hold = (timedMs <= kShortWaitMs ? double(timedMs) + 10 : 10) / 1000;
    // The counts are part of the state, so any wake-up between two looks starts the hold again.
    const std::string held = std::to_string(timedMs) + switches;
    if (held != heldState_) {
      heldState_ = held;
      heldSince_ = Now();
      return false;
    }
    if (Now() - heldSince_ < hold) return false;
  }
  // Forgetting the counts makes the next Send note fresh ones, and clearing the held state makes
  // the next timed wait prove itself anew.
  switchesAtKeys_.clear();
  heldState_.clear();
  return true;
}

bool TmuxSession::WaitReady(double seconds) {
  return WaitUntil([this] { return ReadyNow(); }, seconds);
}

bool TmuxSession::WaitShown(int row, const std::string& text, double seconds, bool ready,
                            std::vector<std::string>& pane) {
  // With `ready`, the pane is read once the program is ready (a look at
  // /proc starts no process), and again while the text is not there yet.
  return WaitUntil(
      [&] {
        // A successful look forgets the keys, so later rounds ask for a waiting program but not
        // for another wake-up.
        if (ready && !ReadyNow()) return false;
        pane = Pane();
        for (int r = 1; r <= rows_; ++r) {
          if ((row == 0 || r == row) && pane[std::size_t(r - 1)].find(text) != std::string::npos) return true;
        }
        return false;
      },
      seconds);
}

std::vector<std::string> TmuxSession::WaitForText(int row, const std::string& text, double seconds) {
  std::vector<std::string> pane;
  // The last pane seen is dropped for empty rows, so a caller can still index any row and its
  // comparison fails plainly.
  if (!WaitShown(row, text, seconds, false, pane)) return std::vector<std::string>(std::size_t(rows_));
  return pane;
}

std::vector<std::string> TmuxSession::WaitFor(int row, const std::string& text, double seconds) {
  std::vector<std::string> pane;
  if (!WaitShown(row, text, seconds, true, pane)) return std::vector<std::string>(std::size_t(rows_));
  return pane;
}

std::string TmuxSession::Describe() const {
  std::string all;
  // A std::function, because the lambda calls itself for the children.
  std::function<void(pid_t)> add = [&](pid_t pid) {
    std::string command = FirstLine("/proc/" + std::to_string(pid) + "/cmdline");
    // The arguments in cmdline are separated by null bytes, which become spaces for the message.
    for (char& c : command) c = c == '\0' ? ' ' : c;
    all += std::to_string(pid) + " " + command + ": " +
           FirstLine("/proc/" + std::to_string(pid) + "/syscall") + "\n";
    for (pid_t child : Children(pid)) add(child);
  };
  add(PanePid());
  return all;
}

}  // namespace tests
