// The stand-in PC: the state of the hardware, the BIOS and DOS that the
// training program was written against, reached through an interface shaped
// like the hardware (memory bytes at segment:offset, ports, interrupts).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adapter.h"
#include "bios_data.h"
#include "clock.h"
#include "frontend.h"
#include "settings.h"

namespace pc {

// A register record for a service call. Flags: bit 0 carry, bit 6 zero.
struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint16_t si = 0, di = 0, bp = 0;
  std::uint16_t ds = 0, es = 0;
  std::uint16_t flags = 0;

  static constexpr std::uint16_t kCarry = 0x0001;
  static constexpr std::uint16_t kZero = 0x0040;

  std::uint8_t al() const { return std::uint8_t(ax); }
  std::uint8_t ah() const { return std::uint8_t(ax >> 8); }
  std::uint8_t bl() const { return std::uint8_t(bx); }
  std::uint8_t bh() const { return std::uint8_t(bx >> 8); }
  std::uint8_t cl() const { return std::uint8_t(cx); }
  std::uint8_t ch() const { return std::uint8_t(cx >> 8); }
  std::uint8_t dl() const { return std::uint8_t(dx); }
  std::uint8_t dh() const { return std::uint8_t(dx >> 8); }
  void set_al(std::uint8_t v) { ax = (ax & 0xFF00) | v; }
  void set_ah(std::uint8_t v) { ax = std::uint16_t((ax & 0x00FF) | (v << 8)); }
  void set_bl(std::uint8_t v) { bx = (bx & 0xFF00) | v; }
  void set_bh(std::uint8_t v) { bx = std::uint16_t((bx & 0x00FF) | (v << 8)); }
  void set_cl(std::uint8_t v) { cx = (cx & 0xFF00) | v; }
  void set_ch(std::uint8_t v) { cx = std::uint16_t((cx & 0x00FF) | (v << 8)); }
  void set_dl(std::uint8_t v) { dx = (dx & 0xFF00) | v; }
  void set_dh(std::uint8_t v) { dx = std::uint16_t((dx & 0x00FF) | (v << 8)); }
  bool carry() const { return flags & kCarry; }
  bool zero() const { return flags & kZero; }
};

// A real-mode far address.
struct FarPtr {
  std::uint16_t seg = 0;
  std::uint16_t off = 0;
  constexpr std::uint32_t linear() const { return (std::uint32_t(seg) << 4) + off; }
};

// Memory map (linear addresses) the stand-in keeps as real bytes.
constexpr std::uint16_t kBiosDataSeg = 0x0040;
constexpr std::uint16_t kPspSeg = 0x0100;  // the program's own prefix

struct DosState;
struct MouseDriver;

// Where the typed DOS helpers put names and buffers for a call.
constexpr std::uint16_t kScratchBufferSeg = 0x8F00;  // 64 KB
constexpr std::uint16_t kScratchNameSeg = 0x9F00;    // 4 KB, up to A000h

class Machine {
 public:
  // Memory: the whole first megabyte. Video memory at A000h..BFFFh goes
  // through the adapter's data path.
  std::uint8_t ReadByte(std::uint16_t seg, std::uint16_t off);
  void WriteByte(std::uint16_t seg, std::uint16_t off, std::uint8_t value);
  std::uint16_t ReadWord(std::uint16_t seg, std::uint16_t off);
  void WriteWord(std::uint16_t seg, std::uint16_t off, std::uint16_t value);
  // `count` bytes written from `off` up, as that many WriteByte calls would
  // (the offset wraps within the segment).
  void WriteBytes(std::uint16_t seg, std::uint16_t off, const std::uint8_t* bytes, std::size_t count);
  // `count` copies of `word` written from `off` up, as that many WriteWord calls would.
  void FillWords(std::uint16_t seg, std::uint16_t off, std::uint16_t word, std::size_t count);
  // `count` bytes read from `off` up into `bytes`, as that many ReadByte calls would.
  void ReadBytes(std::uint16_t seg, std::uint16_t off, std::uint8_t* bytes, std::size_t count);
  std::uint8_t ReadByte(FarPtr p) { return ReadByte(p.seg, p.off); }
  void WriteByte(FarPtr p, std::uint8_t v) { WriteByte(p.seg, p.off, v); }

  // I/O ports.
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  // One 16-bit output: low byte to `port`, high byte to `port + 1`.
  void OutWord(std::uint16_t port, std::uint16_t value);

  // A software interrupt: 10h video, 11h equipment, 16h keyboard, 1Ah clock,
  // 21h DOS (the subset the programs use), 33h mouse.
  void Interrupt(std::uint8_t number, Regs& regs);

  // Interrupts off and on (no effect on the stand-in beyond bookkeeping).
  void DisableInterrupts() {}
  void EnableInterrupts() {}

  Adapter adapter() const;

  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Power-on state for these settings: memory cleared, interrupt vectors,
  // BIOS data area, ROM fonts, video mode 3, the DOS state; no front end.
  void PowerOn(const Settings& settings);
  const Settings& settings() const { return settings_; }

  // The program prefix's command tail: CP866 bytes, at most 126 kept.
  // Returns false when the text had to be cut.
  bool SetCommandTail(std::string_view tail);

  // The front end that shows the screen and supplies keys (none: keys can
  // only come from PushKey, and a key wait with an empty buffer is a fault).
  void SetFrontend(std::unique_ptr<Frontend> frontend);
  Frontend* frontend() { return frontend_.get(); }

  // The parts, for the services and the front ends.
  VideoAdapter& video() { return video_; }
  Clock& clock() { return clock_; }
  DosState& dos() { return *dos_; }
  MouseDriver& mouse() { return *mouse_; }

  // Keyboard buffer in the BIOS data area (16 slots, 15 keys as on a PC).
  bool PushKey(std::uint16_t keyWord);
  bool PeekKey(std::uint16_t& keyWord);
  bool PopKey(std::uint16_t& keyWord);
  // Whether the buffer holds a key (its head and tail differ), inline for the key polls.
  bool KeyWaiting() {
    const std::uint8_t* data = ram_ + (std::uint32_t(kBiosDataSeg) << 4);
    return (data[bda::kKeyHead] | data[bda::kKeyHead + 1] << 8) !=
           (data[bda::kKeyTail] | data[bda::kKeyTail + 1] << 8);
  }
  // Interrupt 16h function 01h or 11h (`function`) without the register
  // record: true with the waiting key's word as the function gives it, false
  // when the buffer is empty (the front end polled, the tick count brought up
  // to date, as the interrupt does).
  bool KeyStatus(std::uint8_t function, std::uint16_t& word) {
    SyncTicks();
    // A poll that would only let a millisecond pass (Frontend::quietPollsUntil)
    // is done here: it is most of the key polls of a headless run.
    if (clock_.isVirtual() && frontend_ && clock_.NowMs() < frontend_->quietPollsUntil() && !KeyWaiting()) {
      clock_.Advance(1);
      return false;
    }
    return PolledKeyStatus(function, word);
  }

  // Lets the clock run for `ms` milliseconds (a pause of the program); keys
  // typed meanwhile reach the buffer.
  void Sleep(std::uint32_t ms);

  // Beeps the speaker (BEL written to the screen); the log keeps the times.
  void Beep();
  const std::vector<std::int64_t>& speakerLog() const { return speaker_log_; }

  // How often the program has read the time of day, and how many service
  // calls it made besides those and the keyboard's: a front end can tell
  // from them that a program polling the keyboard waits for the clock.
  void NoteTimeOfDayRead() { ++time_of_day_reads_; }
  std::uint64_t timeOfDayReads() const { return time_of_day_reads_; }
  std::uint64_t otherServiceCalls() const { return other_service_calls_; }

  // The BIOS tick count at 0040:006C follows the clock. Inline, since every
  // key poll and time-of-day read brings it up to date: mostly the clock is
  // still within the milliseconds the count was last worked out for.
  void SyncTicks() {
    const std::int64_t ms = clock_.NowMs();
    if (ms < ticks_from_ms_ || ms >= ticks_until_ms_) WorkOutTicks(ms);
    const std::uint32_t ticks = last_ticks_;  // a local: the bytes below cannot change it
    std::uint8_t* count = ram_ + (std::uint32_t(kBiosDataSeg) << 4) + bda::kTicks;
    for (int i = 0; i < 4; ++i) count[i] = std::uint8_t(ticks >> (8 * i));
  }

  // Reports a use of something the stand-in does not emulate: aborts when
  // the settings ask for strict checking, else says so once on stderr.
  void Unemulated(const std::string& what);
  // Says something once on stderr (through the front end), e.g. a setting
  // that leaves part of the machine empty.
  void Warn(const std::string& message);

  // The first megabyte lives in a memory mapping that the programs this one
  // starts inherit: its descriptor, -1 when the host gave none (the memory
  // is then this process's own). The memory is whole when it is handed on:
  // the ROM fonts are read in first.
  int sharedMemoryDescriptor() {
    if (fonts_pending_) LoadFonts();
    return ram_fd_;
  }
  // Takes the mapping that descriptor `fd` names (a parent's first
  // megabyte) as this machine's memory, as it stands; false with `error`
  // set when it is not such a mapping.
  bool AttachSharedMemory(int fd, std::string& error);

  // Why the ROM fonts could not be loaded ("" when they were).
  const std::string& fontProblem() {
    if (fonts_pending_) LoadFonts();
    return font_problem_;
  }

 private:
  // The ROM fonts are read from their files at the first access that
  // reaches their bytes, so a run that shows no glyph reads no font.
  void LoadFonts();
  // KeyStatus after the front end has been polled.
  bool PolledKeyStatus(std::uint8_t function, std::uint16_t& word);
  void BeforeRomAccess(std::uint32_t linear, std::size_t count) {
    if (fonts_pending_) LoadFontsIfTouched(linear, count);
  }
  void LoadFontsIfTouched(std::uint32_t linear, std::size_t count);
  void InitVectors();
  void InitBiosData();

  Settings settings_;
  std::uint8_t* ram_ = nullptr;  // kMemorySize bytes
  int ram_fd_ = -1;
  bool ram_clear_ = true;  // as made: nothing written yet
  bool fonts_pending_ = false;  // the ROM fonts are still to be read in
  VideoAdapter video_;
  Clock clock_;
  std::unique_ptr<DosState> dos_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<Frontend> frontend_;
  std::vector<std::int64_t> speaker_log_;
  std::vector<std::string> reported_;
  std::string font_problem_;
  // The tick count and the day worked out anew for the clock's `ms` (apart:
  // kept out of the polls).
  [[gnu::noinline]] void WorkOutTicks(std::int64_t ms);

  std::int64_t last_tick_day_ = 0;
  // The tick count last worked out, and the milliseconds of the clock from
  // ticks_from_ms_ up to (not including) ticks_until_ms_ over which it and
  // the day stay the same (none before the first: the stretch is empty).
  std::uint32_t last_ticks_ = 0;
  std::int64_t ticks_from_ms_ = 0, ticks_until_ms_ = 0;
  std::uint64_t time_of_day_reads_ = 0;
  std::uint64_t other_service_calls_ = 0;
  bool tick_day_known_ = false;
};

// The one machine of this process, set up by Boot.
inline Machine& TheMachine() {
  static Machine machine;
  return machine;
}

// Sets the machine up from the environment (PC_FRONTEND, PC_KEYS, PC_SCREEN,
// PC_CLOCK, PC_ADAPTER, PC_FONTS): BIOS data area, video mode 3, the program
// prefix with the command tail built from argv[1..] joined by blanks.
void Boot(int argc, char** argv);

// Ends the process with `code` after the closing work: open files closed,
// the final screen written (headless) or the terminal restored.
[[noreturn]] void Exit(int code);

}  // namespace pc
