// For the tests of the calculation programs' files under failures: which of
// a run's file operations a sweep fails, and a run that is stopped by a
// signal while it writes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "write_fault.h"

namespace output_faults {

namespace fs = std::filesystem;

// The names in a folder, sorted.
inline std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The operations (numbers from 1) a sweep fails: every flush, close and
// rename, and of the writes the first, a spread through the middle and the last.
inline std::vector<int> Chosen(const std::vector<write_fault::Operation>& operations) {
  std::vector<int> writes, chosen;
  for (const write_fault::Operation& op : operations) {
    if (op.kind == "write")
      writes.push_back(op.number);
    else
      chosen.push_back(op.number);
  }
  const std::size_t step = std::max<std::size_t>(1, writes.size() / 6);
  for (std::size_t i = 0; i < writes.size(); i += step) chosen.push_back(writes[i]);
  if (!writes.empty()) chosen.push_back(writes.back());
  return chosen;
}

// Whether the folder holds a file whose name starts with '.' and has bytes:
// a file being written under its temporary name.
inline bool WritingInto(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 1 && name[0] == '.' && entry.is_regular_file() && entry.file_size() > 0) return true;
  }
  return false;
}

struct Interrupted {
  bool caughtWriting = false;  // the signal came while a file was being written
  int status = -1;             // 128 + the signal when it ended the program
};

// Runs `program` in `runFolder` with drive B: in `drive`, typing `lines`
// (each ended by a line feed) with standard input left open, and sends
// `signal` once a file of the drive is being written.
inline Interrupted RunAndInterrupt(const std::string& program, const std::vector<std::string>& lines,
                                   const fs::path& runFolder, const fs::path& drive, int signal) {
  Interrupted result;
  int input[2];
  if (pipe(input) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    struct rlimit noCore {};
    setrlimit(RLIMIT_CORE, &noCore);
    if (chdir(runFolder.c_str()) != 0) _exit(127);
    dup2(input[0], 0);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    close(input[1]);
    setenv("PC_DRIVE_B", drive.c_str(), 1);
    setenv("CALC_PAUSE", "0", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  std::string typed;
  for (const std::string& line : lines) typed += line + "\n";
  (void)!write(input[1], typed.data(), typed.size());
  for (int waited = 0; waited < 5000 && !result.caughtWriting; waited += 5) {
    result.caughtWriting = WritingInto(drive);
    if (!result.caughtWriting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
  close(input[1]);
  result.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return result;
}

}  // namespace output_faults
