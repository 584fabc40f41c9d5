// The text viewer's memory on files of growing size: verant plays a frame
// that opens the viewer on the file, pages to its end and back to its start
// and closes; the peak resident memory of each run is printed. The viewer
// reads the file chunk by chunk into a bounded cache, so the peak must stay
// the same whatever the file's size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "coursebuild.h"

namespace fs = std::filesystem;

namespace {

const char* kSection = R"(
section VIEW
  frame 1
    mode 0
    nobranch
    |  VIEW-FRAME
    |@+T.TXT@
)";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteLines(const fs::path& path, long bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string line(62, '.');
  for (long written = 0, n = 0; written < bytes; written += 64, ++n) {
    std::string number = std::to_string(n);
    line.replace(0, number.size(), number);
    out << line << "\r\n";
  }
}

// Peak resident kilobytes of one run, and its seconds.
bool Run(const std::string& verant, const fs::path& dir, long& peakKb, double& seconds) {
  const std::string keys =
      "Enter\ntext:VIEW\nEnter\nEnter\ntext:PETROV\nEnter\ntext:TM\nEnter\n"
      "Ctrl-PgDn\nPgUp\nPgUp\nCtrl-PgUp\nPgDn\nF7\ntext:..\nEnter\nF5\nEnter\nF8\n";
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("PC_FRONTEND", "headless", 1);
    setenv("PC_KEYS", keys.c_str(), 1);
    execl(verant.c_str(), verant.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: viewer_bench VERANT SOURCE_DIR\n");
    return 2;
  }
  const fs::path source = fs::absolute(argv[2]);
  const std::string verant = fs::absolute(argv[1]).string();
  const fs::path dir = fs::temp_directory_path() / ("viewer_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(source / "courses/demo/VERANT.SYS", dir / "VERANT.SYS", fs::copy_options::overwrite_existing);
  const std::string demo = ReadFile(source / "courses/demo/demo.course");
  const std::vector<std::uint8_t> course =
      coursebuild::BuildCourse(coursebuild::ParseDescription(demo + kSection));
  std::ofstream(dir / "DEMO.VRX", std::ios::binary)
      .write(reinterpret_cast<const char*>(course.data()), std::streamsize(course.size()));
  std::printf("%12s %14s %10s\n", "file bytes", "peak RSS kB", "seconds");
  int failures = 0;
  for (long megabytes : {0L, 1L, 4L, 16L, 64L}) {
    const long bytes = megabytes == 0 ? 4096 : megabytes << 20;
    WriteLines(dir / "T.TXT", bytes);
    long peak = 0;
    double seconds = 0;
    if (!Run(verant, dir, peak, seconds)) {
      std::printf("%12ld   run failed\n", bytes);
      ++failures;
      continue;
    }
    std::printf("%12ld %14ld %10.3f\n", long(fs::file_size(dir / "T.TXT")), peak, seconds);
  }
  fs::remove_all(dir);
  return failures == 0 ? 0 : 1;
}
