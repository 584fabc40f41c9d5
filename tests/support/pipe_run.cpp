/*
 * Runs a program with its standard streams redirected to files in the working folder, so the
 * parent can simply wait and read them afterwards, with no pipe that could fill up.
 * RunOnFreshDrive builds a TempFolder with a drive in it and passes both to RunThroughPipe. The
 * ProgramRun it returns shares ownership of the folder, so the drive's files last as long as the
 * run does.
 */
#include "pipe_run.h"

#include "capture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace calctest {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
  // The process id separates test processes running at once, the counter the folders within one,
  // as in calcrun-1234-0.
  static std::atomic<int> counter{0};
  const fs::path dir = fs::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(getpid()) +
                                                    "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Copies share this pointer, and its deleter removes the folder with the last of them. The
  // error_code form keeps a failed removal from throwing out of a destructor.
  path_ = std::shared_ptr<const fs::path>(new fs::path(dir), [](const fs::path* path) {
    std::error_code ignored;
    fs::remove_all(*path, ignored);
    delete path;
  });
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

PipeResult RunThroughPipe(const std::string& program, const std::vector<std::string>& lines,
                          const PipeRun& how) {
  const fs::path typed = how.folder / "stdin.txt";
  const fs::path screen = how.folder / "stdout.txt";
  const fs::path errors = how.folder / "stderr.txt";
  {
    // The inner block closes the stream, so the lines are on file before the child opens it.
    std::ofstream input(typed, std::ios::binary);
    for (const std::string& line : lines) input << line << '\n';
  }
  const std::string drive = (how.drive.empty() ? how.folder : how.drive).string();
  std::string typedText;
  for (const std::string& line : lines) typedText += line + '\n';
  capture::RunInput record{program, {}, typedText, how.environment, {how.folder, drive}};
  // Added to the record's own copy; the child's variables come from how.environment and do not
  // include it.
  record.environment.push_back({"errorsWithScreen", how.errorsWithScreen ? "1" : "0"});
  const std::string before = capture::FolderDigest(record);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before the chdir, after which a relative folder would no longer lead to these files.
    const int in = open(typed.c_str(), O_RDONLY);
    const int out = open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing one open file means sharing its offset, so the two streams follow each other in the
    // order written instead of overwriting one another.
    const int err = how.errorsWithScreen ? out : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 marks a failed preparation, 127 below a program that could not be started.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(how.folder.c_str()) != 0) _exit(126);
    setenv("CALC_PAUSE", "0", 1);
    setenv("PC_DRIVE_B", drive.c_str(), 1);
    for (const auto& [name, value] : how.environment) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  PipeResult result;
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.screen = ReadBytes(screen);
  // With shared output, a stderr.txt found here could only be from an earlier run.
  if (!how.errorsWithScreen) result.errors = ReadBytes(errors);
  capture::Record(record, before, result.exitStatus, {{"stdout", result.screen}, {"stderr", result.errors}});
  return result;
}

ProgramRun RunOnFreshDrive(const std::string& program, const std::vector<std::string>& lines,
                           const Environment& environment,
                           const std::function<void(const fs::path&)>& prepare) {
  const TempFolder folder("calcrun");
  ProgramRun run;
  // This copy keeps the folder alive once the local one goes out of scope.
  run.folder = folder;
  run.drive = folder.Path() / "drive-b";
  fs::create_directories(run.drive);
  if (prepare) prepare(run.drive);
  PipeRun how;
  how.folder = folder.Path();
  how.drive = run.drive;
  how.environment = {{"CALC_ENCODING", "cp866"}};
  // Later entries overwrite earlier ones in the child, so a caller's CALC_ENCODING wins over
  // cp866.
  how.environment.insert(how.environment.end(), environment.begin(), environment.end());
  const PipeResult result = RunThroughPipe(program, lines, how);
  run.exitStatus = result.exitStatus;
  run.screen = result.screen;
  return run;
}

}  // namespace calctest
