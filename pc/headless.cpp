#include "headless.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/ending_signals.h"
#include "machine.h"
#include "mouse_driver.h"
#include "png_picture.h"
#include "renderer.h"
#include "text_screen.h"

namespace pc {

namespace {

// What a fatal signal needs to write the final screen, the only
// process-wide state of the headless front end.
struct HeadlessCrashState {
  Machine* machine = nullptr;
  int fd = -1;
  volatile sig_atomic_t armed = 0;
};
HeadlessCrashState g_crash;
char g_crash_dump[kScreenDumpMaxBytes];

// A crash or a signal from outside still leaves the screen it happened on.
void OnFatalSignal(int sig) {
  if (g_crash.armed) {
    g_crash.armed = 0;
    TextScreen screen = ReadShownScreen(*g_crash.machine);
    std::size_t n = FormatScreenDumpInto(g_crash_dump, sizeof g_crash_dump, screen, "--- final ---");
    for (std::size_t done = 0; done < n;) {
      ssize_t w = write(g_crash.fd, g_crash_dump + done, n - done);
      if (w <= 0) break;
      done += std::size_t(w);
    }
  }
  host::EndBySignal(sig);
}

void ArmCrashDump(Machine& m, int fd) {
  g_crash.machine = &m;
  g_crash.fd = fd;
  g_crash.armed = 1;
  host::OnEndingSignals(OnFatalSignal);
}

// A mouse item of the script, as the hand would do it.
void FeedScriptedMouse(Machine& m, const ScriptItem& item) {
  switch (item.kind) {
    case ScriptItem::Kind::MouseMove:
      FeedMousePosition(m, item.x, item.y);
      break;
    case ScriptItem::Kind::MousePress:
      FeedMouseButtons(m, m.mouse().buttons | item.button);
      break;
    case ScriptItem::Kind::MouseRelease:
      FeedMouseButtons(m, std::uint16_t(m.mouse().buttons & ~item.button));
      break;
    default:
      break;
  }
}

}  // namespace

HeadlessFrontend::HeadlessFrontend(KeyScript script, std::string screenFile, std::int64_t startMs)
    : scripted_(!script.items.empty()),
      timeline_(std::move(script), startMs),
      screen_file_(std::move(screenFile)) {
  NoteQuietPolls();
}

HeadlessFrontend::~HeadlessFrontend() {
  g_crash.armed = 0;
  if (screen_) std::fclose(screen_);
}

bool HeadlessFrontend::Open(std::string& error) {
  if (!pictures_folder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(pictures_folder_, ec);
    if (!std::filesystem::is_directory(pictures_folder_)) {
      error = "PC_PICTURES " + pictures_folder_ + ": " + (ec ? ec.message() : "not a folder");
      return false;
    }
  }
  if (screen_file_.empty()) return true;
  screen_ = std::fopen(screen_file_.c_str(), "w");
  if (!screen_) {
    error = "PC_SCREEN " + screen_file_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void HeadlessFrontend::Attach(Machine& m) {
  if (screen_) ArmCrashDump(m, fileno(screen_));
}

void HeadlessFrontend::RunDue(Machine& m) {
  // Most calls come from polls between two items: nothing is due yet.
  if (timeline_.Due(m.clock().NowMs())) RunDueItems(m);
}

void HeadlessFrontend::RunDueItems(Machine& m) {
  timeline_.RunDue(
      m.clock().NowMs(), [&](std::uint16_t key) { return m.PushKey(key); },
      [&] {
        ++snaps_;
        WriteScreen(m, "--- snap " + std::to_string(snaps_) + " ---",
                    "snap-" + std::to_string(snaps_) + ".png");
      },
      [&](const ScriptItem& item) { FeedScriptedMouse(m, item); });
  NoteQuietPolls();
}

void HeadlessFrontend::Poll(Machine& m) {
  // Most polls come between two items: with nothing due and the run not
  // about to end, one compare tells that the poll only lets a millisecond pass.
  if (m.clock().NowMs() < quiet_polls_until_) {
    if (!m.KeyWaiting()) m.clock().Advance(1);
    return;
  }
  PollAtItem(m);
}

void HeadlessFrontend::PollAtItem(Machine& m) {
  RunDue(m);
  if (m.KeyWaiting()) return;
  m.clock().Advance(1);  // the poll finds nothing; the next one sees what came meanwhile
  if (timeline_.RunOut() && m.clock().NowMs() >= timeline_.runOutTime() + kRunOutPollingMs) RunOut(m);
}

void HeadlessFrontend::WaitKey(Machine& m) {
  while (!m.KeyWaiting()) {
    if (timeline_.RunOut()) {
      m.clock().AdvanceTo(timeline_.runOutTime());
      RunOut(m);
    }
    if (auto next = timeline_.NextTime()) {
      m.clock().AdvanceTo(*next);
    } else {
      timeline_.KeyTaken(m.clock().NowMs());  // the scripted key left the buffer some other way
      NoteQuietPolls();
    }
    RunDue(m);
  }
}

void HeadlessFrontend::KeyTaken(Machine& m) {
  timeline_.KeyTaken(m.clock().NowMs());
  NoteQuietPolls();
}

void HeadlessFrontend::Sleep(Machine& m, std::uint32_t ms) {
  std::int64_t until = m.clock().NowMs() + ms;
  while (auto next = timeline_.NextTime()) {
    if (*next > until) break;
    m.clock().AdvanceTo(*next);
    RunDue(m);
  }
  m.clock().AdvanceTo(until);
  RunDue(m);
}

void HeadlessFrontend::RunOut(Machine& m) {
  (void)m;
  if (!scripted_ && !program_.empty()) {
    std::fprintf(stderr,
                 "%s: runs headless (standard output is not a terminal, or PC_FRONTEND=headless) and PC_KEYS "
                 "holds no key script: it ended where it first waited for a key (exit code %d). Run it in a "
                 "terminal, or give its keys in PC_KEYS.\n",
                 program_.c_str(), kScriptRunOutExitCode);
  }
  Exit(kScriptRunOutExitCode);
}

void HeadlessFrontend::WriteScreen(Machine& m, const std::string& title, const std::string& pictureName) {
  if (screen_) {
    std::string dump = FormatScreenDump(ReadShownScreen(m), title);
    std::fwrite(dump.data(), 1, dump.size(), screen_);
    std::fflush(screen_);
  }
  if (!pictures_folder_.empty()) {
    std::string error;
    if (!WritePng(RenderScreen(m), pictures_folder_ + "/" + pictureName, error))
      m.Warn("pc: PC_PICTURES: " + error);
  }
}

void HeadlessFrontend::Close(Machine& m, int code) {
  (void)code;
  g_crash.armed = 0;
  WriteScreen(m, "--- final ---", "final.png");
  if (screen_) std::fclose(screen_);
  screen_ = nullptr;
}

}  // namespace pc
