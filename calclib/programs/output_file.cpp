/*
 * Writes each output through a stdio stream to a hidden temporary beside its target, which Commit
 * flushes, syncs, closes and renames into place. An open object is entered in the OpenFiles list,
 * through which EndOutputFiles commits or discards what is left, and its temporary name in a fixed
 * table that OnSignal unlinks from. Commit and Discard must drop both entries along with stream_
 * and temporary_, or later cleanup would act on a finished file.
 */
#include "output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace calcprog {
namespace {

// The open files, for the end of the program.
std::vector<OutputFile*>& OpenFiles() {
  static std::vector<OutputFile*> files;
  return files;
}

// The temporary names, kept where a signal handler can reach them without
// allocating: a fatal signal removes them before the program dies.
constexpr int kMaxTemporaries = 8;
// A ninth temporary at one time, or a path of PATH_MAX bytes or more, gets no slot: it is written
// as usual, but a signal leaves it on the disk.
char temporaries[kMaxTemporaries][PATH_MAX];
volatile sig_atomic_t temporaryUsed[kMaxTemporaries];

constexpr int kCleanedSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                   SIGABRT, SIGSEGV, SIGBUS, SIGFPE,  SIGILL};
struct sigaction previousActions[std::size(kCleanedSignals)];

void OnSignal(int signo) {
  for (int i = 0; i < kMaxTemporaries; ++i)
    if (temporaryUsed[i]) unlink(temporaries[i]);
  // The handler that was there before (the terminal's restore, or the
  // default action) ends the program.
  for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i)
    if (kCleanedSignals[i] == signo) sigaction(signo, &previousActions[i], nullptr);
  // The signal is blocked while its handler runs, so the raised one is delivered on return, by
  // then to the restored action.
  raise(signo);
}

void InstallSignalCleanup() {
  // A second pass would save OnSignal itself as the previous action, and the handler would then
  // restore itself.
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(kCleanedSignals[i], &action, &previousActions[i]);
  }
}

void RememberTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (int i = 0; i < kMaxTemporaries; ++i) {
    if (temporaryUsed[i]) continue;
    std::memcpy(temporaries[i], path.c_str(), path.size() + 1);
    // Set after the copy, because the handler reads a name only where its flag is set.
    temporaryUsed[i] = 1;
    return;
  }
}

void ForgetTemporary(const std::string& path) {
  for (int i = 0; i < kMaxTemporaries; ++i)
    if (temporaryUsed[i] && path == temporaries[i]) temporaryUsed[i] = 0;
}

// The file a name leads to: a link inside the drive is written through.
std::string ResolvedTarget(const std::string& path) {
  struct stat info {};
  // Renaming over a link would replace the link, not the file behind it. A dangling link has no
  // real path and keeps its own name.
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string result = real;
  std::free(real);
  return result;
}

// The mode a new file gets: that of the file it replaces, else what the
// process's mask leaves of rw-rw-rw-.
mode_t ModeFor(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() {
  if (IsOpen()) Commit();
}

bool OutputFile::Create(const std::string& hostPath) {
  // Must come before the resets below, which would clear an earlier failure and let the incomplete
  // file replace its target.
  if (IsOpen()) Commit();
  error_ = 0;
  failed_ = false;
  temporary_.clear();
  target_ = ResolvedTarget(hostPath);
  if (target_.empty()) {
    Fail(ENOENT);
    return false;
  }
  struct stat info {};
  const bool exists = stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe: nothing to keep, written as it is.
    errno = 0;
    stream_ = std::fopen(target_.c_str(), "wb");
    if (stream_ == nullptr) {
      Fail(errno != 0 ? errno : EIO);
      return false;
    }
  } else {
    // The same folder keeps the rename within one file system: "out/a.txt" gives
    // "out/.a.txt.XXXXXX", a bare name uses ".", and "/a.txt" keeps "/" as its folder.
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string pattern = folder + "/." + base + ".XXXXXX";
    InstallSignalCleanup();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
      Fail(errno);
      return false;
    }
    temporary_ = pattern;
    RememberTemporary(temporary_);
    // mkstemp creates the file readable and writable by its owner alone.
    fchmod(descriptor, ModeFor(target_));
    stream_ = fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
      Fail(errno);
      close(descriptor);
      unlink(temporary_.c_str());
      ForgetTemporary(temporary_);
      temporary_.clear();
      return false;
    }
  }
  OpenFiles().push_back(this);
  return true;
}

void OutputFile::Fail(int error) {
  // The first error is kept, and 0 becomes EIO so that a failed file has a reason to show.
  if (!failed_) error_ = error != 0 ? error : EIO;
  failed_ = true;
}

void OutputFile::MarkFailed(int error) { Fail(error); }

bool OutputFile::Flush() {
  if (!IsOpen()) return false;
  errno = 0;
  if (std::ferror(stream_) || std::fflush(stream_) != 0) Fail(errno);
  return !failed_;
}

bool OutputFile::Commit() {
  if (!IsOpen()) return !failed_;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  std::erase(OpenFiles(), this);
  errno = 0;
  if (std::ferror(stream) || std::fflush(stream) != 0) Fail(errno);
  // The data must reach the disk before the rename, or a system crash could leave the new name on
  // incomplete contents.
  if (!failed_ && !temporary_.empty() && fsync(fileno(stream)) != 0) Fail(errno);
  errno = 0;
  // Closed even after a failure, to release the descriptor.
  if (std::fclose(stream) != 0) Fail(errno);
  if (temporary_.empty()) return !failed_;
  if (!failed_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  if (failed_) unlink(temporary_.c_str());
  ForgetTemporary(temporary_);
  temporary_.clear();
  return !failed_;
}

// A target written directly is only closed, since there is no temporary to remove.
void OutputFile::Discard() {
  if (!IsOpen()) return;
  std::erase(OpenFiles(), this);
  std::fclose(stream_);
  stream_ = nullptr;
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  ForgetTemporary(temporary_);
  temporary_.clear();
}

int EndOutputFiles(int status) {
  // A copy, because Commit and Discard erase from the list during the loop.
  const std::vector<OutputFile*> open = OpenFiles();
  for (OutputFile* file : open) {
    if (status != 0) {
      file->Discard();
      continue;
    }
    if (!file->Commit()) {
      std::fprintf(stderr, "%s: %s\n", file->Target().c_str(), std::strerror(file->Error()));
      // From here on the remaining files are discarded, as the loop tests status each time.
      status = 1;
    }
  }
  return status;
}

}  // namespace calcprog
