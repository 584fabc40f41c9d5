/*
 * Finds host programs by their DOS names and runs them as child processes that can share the
 * parent's first megabyte. Both ways of running end in SpawnAndWait, which forks, waits and turns
 * the wait status into a ChildStatus, while guard objects keep the parent's memory and signal
 * handling to be put back. The memory's descriptor travels in the environment: ChildEnvironment
 * writes it, and AttachParentMemory reads it in the child. The mailbox lies in that same memory,
 * so a parent must fill it before starting the child that is to read it.
 */
#include "child_programs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp866.h"
#include "dos_calls.h"
#include "frontend.h"
#include "host_paths.h"
#include "services.h"

extern char** environ;

namespace pc {

namespace {

constexpr std::uint16_t kMailboxOffset = 0x04F6;

// What a child that shares the first megabyte may change of the parent's
// own state: the BIOS data area below the inter-application area, and the
// program prefix (its command tail). The parent puts both back afterwards.
constexpr std::uint16_t kBiosAreaBytes = 0xF0;
constexpr std::uint16_t kPrefixBytes = 0x100;

// stat follows symbolic links, so a link to an executable file counts. Folders are refused even
// though they usually carry the execute permission that access tests.
bool IsProgramFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

std::string UpperDos(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = char(DosUpper(static_cast<unsigned char>(c)));
  return upper;
}

bool EndsWithProgramExtension(std::string_view name) {
  // At least one character must stand before the extension, so the bare name that Spellings cuts
  // off is never empty: "A.EXE" passes and gives "A", ".EXE" does not.
  if (name.size() < 5) return false;
  const std::string tail = UpperDos(name.substr(name.size() - 4));
  return tail == ".EXE" || tail == ".COM";
}

// The name itself, and for NAME.EXE or NAME.COM the bare NAME too.
std::vector<std::string> Spellings(std::string_view name) {
  std::vector<std::string> names{std::string(name)};
  if (EndsWithProgramExtension(name)) names.emplace_back(name.substr(0, name.size() - 4));
  return names;
}

// The program in a host folder whose name is `name` (CP866) without regard
// to case; the exact spelling first.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const std::string exact = base + cp866::ToUtf8(name);
  // The exact spelling needs no folder scan, and it wins over another file that differs only in
  // case.
  if (IsProgramFile(exact)) return exact;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return "";
  const std::string wanted = UpperDos(name);
  std::string found;
  while (dirent* entry = readdir(dir)) {
    // Both sides are compared as upper-case CP866, so Cyrillic letters match without regard to
    // case where DosUpper folds them. A match that is not a program, such as a folder of that
    // name, does not end the scan.
    if (UpperDos(cp866::FromUtf8(entry->d_name)) != wanted) continue;
    if (IsProgramFile(base + entry->d_name)) {
      found = base + entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::vector<std::string> PathFolders() {
  std::vector<std::string> folders;
  const char* path = std::getenv("PATH");
  if (!path) return folders;
  std::string_view rest(path);
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view folder = rest.substr(0, colon);
    // Empty entries are skipped, not taken as the current directory: "/usr/bin::/bin" gives two
    // folders.
    if (!folder.empty()) folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

bool HasFolderPart(std::string_view name) {
  return name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos ||
         (name.size() >= 2 && name[1] == ':');
}

// The parent's own state that the child may overwrite, put back on leaving.
class KeptParentState {
 public:
  explicit KeptParentState(Machine& m) : m_(m) {
    for (std::uint16_t i = 0; i < kBiosAreaBytes; ++i) bios_[i] = m.ReadByte(kBiosDataSeg, i);
    for (std::uint16_t i = 0; i < kPrefixBytes; ++i) prefix_[i] = m.ReadByte(kPspSeg, i);
  }
  // The restored BIOS bytes include the tick count from before the child ran, so SyncTicks has to
  // come after the writes. The mailbox lies above the saved bytes, so what a child writes there
  // stays.
  ~KeptParentState() {
    m_.WriteBytes(kBiosDataSeg, 0, bios_.data(), bios_.size());
    m_.WriteBytes(kPspSeg, 0, prefix_.data(), prefix_.size());
    m_.SyncTicks();
  }
  KeptParentState(const KeptParentState&) = delete;
  KeptParentState& operator=(const KeptParentState&) = delete;

 private:
  Machine& m_;
  std::array<std::uint8_t, kBiosAreaBytes> bios_{};
  std::array<std::uint8_t, kPrefixBytes> prefix_{};
};

// Ctrl-C and Ctrl-\ typed at the child go to the parent too: the parent
// lets them pass while it waits, as a command interpreter does.
class SignalsPassedToChild {
 public:
  SignalsPassedToChild() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~SignalsPassedToChild() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  SignalsPassedToChild(const SignalsPassedToChild&) = delete;
  SignalsPassedToChild& operator=(const SignalsPassedToChild&) = delete;

 private:
  struct sigaction interrupt_ {
  }, quit_{};
};

// The parent's environment, with the name of its first megabyte.
std::vector<std::string> ChildEnvironment(Machine& m) {
  std::vector<std::string> env;
  // The "=" belongs to the prefix so that only this exact variable is dropped. An inherited entry
  // names the memory of this program's own parent and must not reach the child beside the new one.
  const std::string prefix = std::string(kSharedMemoryVariable) + "=";
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
  }
  if (m.sharedMemoryDescriptor() >= 0) env.push_back(prefix + std::to_string(m.sharedMemoryDescriptor()));
  return env;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged until execve
// has used them. The closing null is the end mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// An exit with 3 gives code 3 and type 0, SIGINT gives 2 and type 1, SIGSEGV gives 11 and type 2.
ChildStatus StatusOf(int status) {
  ChildStatus result;
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    result.terminationType = 0;
  } else if (WIFSIGNALED(status)) {
    result.exitCode = WTERMSIG(status) & 0xFF;
    result.terminationType = WTERMSIG(status) == SIGINT ? 1 : 2;
  }
  return result;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartInChild(const char* folder, const char* path, char** argv, char** envp, int report) {
  constexpr int kPassed[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH};
  // Ignored signals and the signal mask both survive execve. Without these resets the new program
  // would start deaf to Ctrl-C, because the parent ignores it at the moment of the fork.
  for (int s : kPassed) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (folder[0] == 0 || chdir(folder) == 0) execve(path, argv, envp);
  // Reached only when chdir or execve failed. _exit skips the exit handlers and stdio buffers
  // copied from the parent, which are the parent's to run and flush.
  int error = errno;
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

ChildStatus SpawnAndWait(Machine& m, const std::string& path, std::vector<std::string> argv) {
  const std::string folder = HostPath(dos::AbsolutePath(m.dos(), "."));
  // Everything that allocates is built before the fork, since StartInChild may not allocate.
  std::vector<std::string> env = ChildEnvironment(m);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);
  int report[2];
  // With close-on-exec a successful execve closes the child's write end and the parent reads 0
  // bytes; a failed start sends errno, so the read gives more than 0.
  if (pipe2(report, O_CLOEXEC) != 0) return ChildStatus{};

  KeptParentState kept(m);
  if (m.frontend()) m.frontend()->Suspend(m);
  // Text still buffered here would otherwise appear after the child's output.
  std::fflush(stdout);
  std::fflush(stderr);
  ChildStatus result;
  {
    SignalsPassedToChild passed;
    pid_t child = fork();
    if (child == 0)
      StartInChild(folder.c_str(), path.c_str(), argvPointers.data(), envPointers.data(), report[1]);
    // The parent must drop its own write end before reading, or the read would never see the end
    // of the pipe.
    close(report[1]);
    if (child > 0) {
      int error = 0;
      ssize_t got;
      do got = read(report[0], &error, sizeof error);
      while (got < 0 && errno == EINTR);
      int status = 0;
      pid_t waited;
      // The child is waited for even when it failed to start, so that no zombie is left. In that
      // case, or when fork failed, the result stays at 255 and -1.
      do waited = waitpid(child, &status, 0);
      while (waited < 0 && errno == EINTR);
      if (got <= 0 && waited == child) result = StatusOf(status);
    }
    close(report[0]);
  }
  ForgetDosReadAhead(m);  // the child may have written the files this program reads
  if (m.frontend()) m.frontend()->Resume(m);
  return result;
}

}  // namespace

std::string FindHostProgram(Machine& m, std::string_view dosName) {
  // A NUL inside the name would cut the host path short at the system calls and find a different
  // file.
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos) return "";
  for (const std::string& name : Spellings(dosName)) {
    std::string here = HostPath(dos::AbsolutePath(m.dos(), name));
    if (IsProgramFile(here)) return here;
  }
  if (HasFolderPart(dosName)) return "";
  // Folder order outranks spelling: for FOO.EXE, a FOO in the first folder is taken before a
  // FOO.EXE in the second.
  for (const std::string& folder : PathFolders()) {
    for (const std::string& name : Spellings(dosName)) {
      std::string found = FindInFolder(folder, name);
      if (!found.empty()) return found;
    }
  }
  return "";
}

ChildStatus RunHostProgram(Machine& m, const std::string& hostPath,
                           const std::vector<std::string>& arguments) {
  if (!IsProgramFile(hostPath)) return ChildStatus{};
  std::vector<std::string> argv{hostPath};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return SpawnAndWait(m, hostPath, std::move(argv));
}

ChildStatus RunCommandInterpreter(Machine& m, std::string_view command) {
  std::string interpreter;
  if (const char* comspec = std::getenv("COMSPEC"); comspec && *comspec) {
    const std::string named(comspec);
    // A COMSPEC with a slash is used as a path and not looked for in PATH; if it is no program,
    // /bin/sh takes over, as it does for a bare name that no folder has.
    if (named.find('/') != std::string::npos) {
      if (IsProgramFile(named)) interpreter = named;
    } else {
      for (const std::string& folder : PathFolders()) {
        interpreter = FindInFolder(folder, cp866::FromUtf8(named));
        if (!interpreter.empty()) break;
      }
    }
  }
  if (interpreter.empty()) interpreter = "/bin/sh";
  return SpawnAndWait(m, interpreter, {interpreter, "-c", cp866::ToUtf8(command)});
}

// The offset goes below the segment, the usual order of a far pointer in memory. The magic word
// tells GetMailbox that the two words after it are meant.
void SetMailbox(Machine& m, std::uint16_t offset, std::uint16_t segment) {
  m.WriteWord(0, kMailboxOffset, kMailboxMagic);
  m.WriteWord(0, kMailboxOffset + 2, offset);
  m.WriteWord(0, kMailboxOffset + 4, segment);
}

void ClearMailbox(Machine& m) {
  for (std::uint16_t k = 0; k < 3; ++k) m.WriteWord(0, std::uint16_t(kMailboxOffset + 2 * k), 0);
}

FarPtr GetMailbox(Machine& m) {
  if (m.ReadWord(0, kMailboxOffset) != kMailboxMagic) return FarPtr{};
  return FarPtr{m.ReadWord(0, kMailboxOffset + 4), m.ReadWord(0, kMailboxOffset + 2)};
}

// A missing or empty variable gives false with `error` untouched, which Boot takes as a start
// without a parent. "12x", a negative number or one above 65535 sets `error`.
bool AttachParentMemory(Machine& m, std::string& error) {
  const char* named = std::getenv(kSharedMemoryVariable);
  if (!named || !*named) return false;
  char* end = nullptr;
  // strtol reports overflow only through errno and does not clear it on success, so an older value
  // must be wiped first.
  errno = 0;
  long fd = std::strtol(named, &end, 10);
  if (errno != 0 || *end != 0 || fd < 0 || fd > 65535) {
    error = std::string(kSharedMemoryVariable) + " names no descriptor: " + named;
    return false;
  }
  return m.AttachSharedMemory(int(fd), error);
}

}  // namespace pc
