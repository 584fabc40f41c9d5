// A write-fault layer for tests, loaded into a program with LD_PRELOAD: it
// counts the writes, closes and flushes of the files whose host path holds
// a given text and makes the Nth of them fail, once or from then on, with
// ENOSPC or EIO, as a full or failing disk would.
//
//   WRITE_FAULT_PATH   the text a file's path must hold to be watched
//   WRITE_FAULT_AT     the number (from 1) of the watched operation that fails;
//                      0 or unset: none fails (the operations are only counted)
//   WRITE_FAULT_MODE   "once" (default) or "always" (that one and every later one)
//   WRITE_FAULT_ERRNO  "ENOSPC" (default) or "EIO"
//   WRITE_FAULT_LOG    a file that receives one line per watched operation:
//                      its number, its kind, "failed" or "done", and the path
//
// Watched kinds: write (write, pwrite, writev, fwrite, fputs, fputc, putc,
// fprintf), flush (fflush, fsync, fdatasync), close (close, fclose) and
// rename (rename, renameat, whose target or source is watched). A failed
// close still releases the descriptor, as the kernel does; a failed write
// stores nothing; a failed stream write marks the stream's error flag.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Settings {
  bool loaded = false;
  const char* path = nullptr;
  long at = 0;
  bool always = false;
  int error = ENOSPC;
  int log = -1;
};

Settings& TheSettings() {
  static Settings settings;
  if (!settings.loaded) {
    settings.loaded = true;
    settings.path = std::getenv("WRITE_FAULT_PATH");
    if (const char* at = std::getenv("WRITE_FAULT_AT")) settings.at = std::strtol(at, nullptr, 10);
    if (const char* mode = std::getenv("WRITE_FAULT_MODE"))
      settings.always = std::strcmp(mode, "always") == 0;
    if (const char* error = std::getenv("WRITE_FAULT_ERRNO"))
      settings.error = std::strcmp(error, "EIO") == 0 ? EIO : ENOSPC;
    if (const char* log = std::getenv("WRITE_FAULT_LOG"))
      settings.log = int(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  }
  return settings;
}

std::atomic<long> counted{0};
thread_local int depth = 0;  // operations made by a watched one are not counted again

bool Watched(const char* hostPath) {
  const Settings& s = TheSettings();
  return s.path != nullptr && *s.path != '\0' && hostPath != nullptr &&
         std::strstr(hostPath, s.path) != nullptr && std::strstr(hostPath, "/proc/") != hostPath;
}

bool DescriptorPath(int descriptor, char* path, std::size_t size) {
  if (descriptor < 0) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  ssize_t length = syscall(SYS_readlinkat, AT_FDCWD, link, path, size - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  return true;
}

void Log(long number, const char* kind, bool fail, const char* path) {
  const Settings& s = TheSettings();
  if (s.log < 0) return;
  char line[4200];
  int length =
      std::snprintf(line, sizeof line, "%ld %s %s %s\n", number, kind, fail ? "failed" : "done", path);
  if (length > 0) syscall(SYS_write, s.log, line, std::size_t(std::min<int>(length, int(sizeof line) - 1)));
}

// Counts a watched operation; true when it is to fail (errno is then set).
bool ShouldFail(const char* kind, const char* path) {
  if (depth > 0 || !Watched(path)) return false;
  const Settings& s = TheSettings();
  long number = ++counted;
  bool fail = s.at > 0 && (number == s.at || (s.always && number > s.at));
  Log(number, kind, fail, path);
  return fail;
}

bool ShouldFailOn(const char* kind, int descriptor) {
  if (depth > 0) return false;
  char path[4096];
  return DescriptorPath(descriptor, path, sizeof path) && ShouldFail(kind, path);
}

int Fail() {
  errno = TheSettings().error;
  return -1;
}

// The stream's error flag, which ferror() reports.
void MarkStreamFailed(FILE* stream) {
  stream->_flags |= 0x20;
  errno = TheSettings().error;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Runs the real call with counting switched off for what it does inside.
struct Inside {
  Inside() { ++depth; }
  ~Inside() { --depth; }
};

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (ShouldFailOn("write", fd)) return Fail();
  Inside inside;
  return real(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (ShouldFailOn("write", fd)) return Fail();
  Inside inside;
  return real(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  if (ShouldFailOn("write", fd)) return Fail();
  Inside inside;
  return real(fd, buffer, count, offset);
}

ssize_t writev(int fd, const struct iovec* vector, int count) {
  static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  if (ShouldFailOn("write", fd)) return Fail();
  Inside inside;
  return real(fd, vector, count);
}

int close(int fd) {
  static auto real = Next<int (*)(int)>("close");
  bool fail = ShouldFailOn("close", fd);
  Inside inside;
  int result = real(fd);
  return fail ? Fail() : result;
}

int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  if (ShouldFailOn("flush", fd)) return Fail();
  Inside inside;
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  if (ShouldFailOn("flush", fd)) return Fail();
  Inside inside;
  return real(fd);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  static auto real = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  if (ShouldFailOn("write", fileno(stream))) {
    MarkStreamFailed(stream);
    return 0;
  }
  Inside inside;
  return real(data, size, count, stream);
}

int fputs(const char* text, FILE* stream) {
  static auto real = Next<int (*)(const char*, FILE*)>("fputs");
  if (ShouldFailOn("write", fileno(stream))) {
    MarkStreamFailed(stream);
    return EOF;
  }
  Inside inside;
  return real(text, stream);
}

int fputc(int c, FILE* stream) {
  static auto real = Next<int (*)(int, FILE*)>("fputc");
  if (ShouldFailOn("write", fileno(stream))) {
    MarkStreamFailed(stream);
    return EOF;
  }
  Inside inside;
  return real(c, stream);
}

int putc(int c, FILE* stream) {
  static auto real = Next<int (*)(int, FILE*)>("putc");
  if (ShouldFailOn("write", fileno(stream))) {
    MarkStreamFailed(stream);
    return EOF;
  }
  Inside inside;
  return real(c, stream);
}

int fprintf(FILE* stream, const char* format, ...) {
  if (ShouldFailOn("write", fileno(stream))) {
    MarkStreamFailed(stream);
    return -1;
  }
  Inside inside;
  va_list arguments;
  va_start(arguments, format);
  int result = vfprintf(stream, format, arguments);
  va_end(arguments);
  return result;
}

int fflush(FILE* stream) {
  static auto real = Next<int (*)(FILE*)>("fflush");
  if (ShouldFailOn("flush", fileno(stream))) {
    errno = TheSettings().error;
    return EOF;
  }
  Inside inside;
  return real(stream);
}

int fclose(FILE* stream) {
  static auto real = Next<int (*)(FILE*)>("fclose");
  bool fail = ShouldFailOn("close", fileno(stream));
  Inside inside;
  int result = real(stream);
  if (fail) {
    errno = TheSettings().error;
    return EOF;
  }
  return result;
}

int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  if (depth == 0 && (Watched(to) || Watched(from)) && ShouldFail("rename", Watched(to) ? to : from))
    return Fail();
  Inside inside;
  return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  if (depth == 0 && (Watched(to) || Watched(from)) && ShouldFail("rename", Watched(to) ? to : from))
    return Fail();
  Inside inside;
  return real(fromDir, from, toDir, to);
}

}  // extern "C"
