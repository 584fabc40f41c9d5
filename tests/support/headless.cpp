/*
 * Starts a program with its keys in an environment variable and its output sent to files, then
 * turns those files into a Result. Run prepares the folder, forks, waits, and reads the files
 * before it deletes them. ParseScreenFile accepts the screen file as a whole or not at all, and
 * Run sorts its blocks into snaps and the final screen. The Screen methods then work on the stored
 * text rows and hex rows.
 */
#include "headless.h"

#include "capture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>

namespace headless {

namespace {

constexpr int kRows = 25, kColumns = 80;

// Counts UTF-8 characters (bytes that do not continue a character).
std::size_t CharCount(const std::string& s) {
  // A continuation byte has 10 as its top bits: the two bytes C3 A9 count once, since A9 & C0 is
  // 80.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsHexLine(const std::string& s) {
  if (s.size() != 2 * kColumns) return false;
  for (char c : s)
    if (!std::isxdigit((unsigned char)c)) return false;
  return true;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Row uses at(), so a row outside the screen throws std::out_of_range.
std::string Screen::Trimmed(int row) const {
  std::string s = Row(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::uint8_t Screen::Attr(int row, int column) const {
  // Two digits per cell: column 10 reads digits 20 and 21, and "1F" gives 31, background 1 and
  // foreground 15. A column of 80 or more throws.
  return std::uint8_t(std::stoi(attrs.at(row).substr(std::size_t(column) * 2, 2), nullptr, 16));
}

std::string Screen::Text() const {
  std::string out;
  for (int r = 0; r < int(rows.size()); ++r) out += Trimmed(r) + "\n";
  return out;
}

bool Screen::Contains(const std::string& text) const {
  // Rows are searched one by one, untrimmed, so text that runs over a row's end is not found.
  for (const std::string& r : rows)
    if (r.find(text) != std::string::npos) return true;
  return false;
}

bool ParseScreenFile(const std::string& text, std::vector<Screen>& screens) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  screens.clear();
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string& title = lines[i];
    // Eight characters is the shortest title whose opening and closing dashes do not overlap; the
    // length test also keeps size() - 4 from wrapping below zero.
    if (title.rfind("--- ", 0) != 0 || title.size() < 8 || title.compare(title.size() - 4, 4, " ---") != 0)
      return false;
    // A block takes 1 + 2 * 25 = 51 lines; a file cut off inside one is refused before any line
    // past the end is read.
    if (i + 1 + 2 * kRows > lines.size()) return false;
    Screen s;
    s.title = title;
    for (int r = 0; r < kRows; ++r) {
      const std::string& row = lines[i + 1 + r];
      if (CharCount(row) != kColumns) return false;
      s.rows.push_back(row);
    }
    for (int r = 0; r < kRows; ++r) {
      const std::string& row = lines[i + 1 + kRows + r];
      if (!IsHexLine(row)) return false;
      s.attrs.push_back(row);
    }
    screens.push_back(std::move(s));
    i += 1 + 2 * kRows;
  }
  return true;
}

Result Run(const std::string& program, const Options& options) {
  Result result;
  std::string dir = options.workDir;
  bool ownDir = dir.empty();
  if (ownDir) {
    char tmpl[] = "/tmp/headless-XXXXXX";
    if (!mkdtemp(tmpl)) return result;
    dir = tmpl;
  }
  std::string screenPath = dir + "/.screen.txt", outPath = dir + "/.stdout.txt",
              errPath = dir + "/.stderr.txt";
  // A screen file left by an earlier run in the same folder would otherwise be read as this run's
  // if the program wrote none.
  unlink(screenPath.c_str());
  capture::RunInput record{
      program, options.args, options.keys, {options.env.begin(), options.env.end()}, {dir}};
  // Taken before the fork, while the program cannot have changed the folder yet.
  const std::string before = capture::FolderDigest(record);

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard input is at its end from the start; the keys come through PC_KEYS.
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The run sees only the settings of its options, whatever the test
    // process itself was started with (the font folder excepted).
    for (const char* name : {"PC_CLOCK", "PC_ADAPTER"}) unsetenv(name);
    for (char drive = 'A'; drive <= 'Z'; ++drive) unsetenv((std::string("PC_DRIVE_") + drive).c_str());
    setenv("PC_FRONTEND", "headless", 1);
    setenv("PC_KEYS", options.keys.c_str(), 1);
    setenv("PC_SCREEN", screenPath.c_str(), 1);
    setenv("PC_STRICT", "1", 1);
    // Set last and with overwriting, so an entry here replaces a default of the same name.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached when execv fails; _exit leaves the buffers and exit handlers copied from the test
    // process alone.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return result;
  // A program ended by signal 6 gives 134.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.stdoutText = ReadFile(outPath);
  result.stderrText = ReadFile(errPath);
  capture::Record(
      record, before, result.exitCode,
      {{"stdout", result.stdoutText}, {"stderr", result.stderrText}, {"screen", ReadFile(screenPath)}});
  std::vector<Screen> screens;
  // A malformed file leaves snaps and final empty, but the exit code and the captured texts stay.
  // A missing file reads as empty text, which parses to no screens.
  if (ParseScreenFile(ReadFile(screenPath), screens)) {
    for (Screen& s : screens) {
      if (s.title == "--- final ---")
        result.final = std::move(s);
      else
        result.snaps.push_back(std::move(s));
    }
  }
  std::error_code ignored;
  // In a caller's folder just the three support files go, so what the program wrote there remains
  // for the test.
  if (ownDir)
    std::filesystem::remove_all(dir, ignored);
  else
    for (const std::string& p : {screenPath, outPath, errPath}) unlink(p.c_str());
  return result;
}

}  // namespace headless
