#include "headless.h"

#include <cerrno>
#include <cstring>

#include "machine.h"
#include "text_screen.h"

namespace pc {

HeadlessFrontend::HeadlessFrontend(KeyScript script, std::string screenFile, std::int64_t startMs)
    : timeline_(std::move(script), startMs), screen_file_(std::move(screenFile)) {}

HeadlessFrontend::~HeadlessFrontend() {
  if (screen_) std::fclose(screen_);
}

bool HeadlessFrontend::Open(std::string& error) {
  if (screen_file_.empty()) return true;
  screen_ = std::fopen(screen_file_.c_str(), "w");
  if (!screen_) {
    error = "PC_SCREEN " + screen_file_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void HeadlessFrontend::RunDue(Machine& m) {
  timeline_.RunDue(
      m.clock().NowMs(), [&](std::uint16_t key) { return m.PushKey(key); },
      [&] { WriteScreen(m, "--- snap " + std::to_string(++snaps_) + " ---"); });
}

void HeadlessFrontend::Poll(Machine& m) {
  RunDue(m);
  if (m.KeyWaiting()) return;
  m.clock().Advance(1);  // the poll finds nothing; the next one sees what came meanwhile
  if (timeline_.RunOut() && !m.KeyWaiting() && m.clock().NowMs() >= timeline_.runOutTime() + 1000) RunOut(m);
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
    }
    RunDue(m);
  }
}

void HeadlessFrontend::KeyTaken(Machine& m) { timeline_.KeyTaken(m.clock().NowMs()); }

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
  Exit(kScriptRunOutExitCode);
}

void HeadlessFrontend::WriteScreen(Machine& m, const std::string& title) {
  if (!screen_) return;
  std::string dump = FormatScreenDump(ReadShownScreen(m), title);
  std::fwrite(dump.data(), 1, dump.size(), screen_);
  std::fflush(screen_);
}

void HeadlessFrontend::Close(Machine& m, int code) {
  (void)code;
  WriteScreen(m, "--- final ---");
  if (screen_) std::fclose(screen_);
  screen_ = nullptr;
}

}  // namespace pc
