/*
 * Routes the emulated program's memory, port and interrupt accesses to one megabyte of mapped RAM,
 * the video adapter and the BIOS, DOS and mouse services. A linear address decides the path: the
 * video window belongs to the adapter, the tick count is refreshed from the clock before it is
 * read, and the ROM fonts are loaded when first touched. The bulk and word methods are shortcuts
 * that must give the same result as the byte methods. The key buffer and tick count live in the
 * emulated BIOS data area, so host code and program share one state. PowerOn sets all this up and
 * relies on its order of steps.
 */
#include "machine.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <new>

#include "bios_data.h"
#include "dos_state.h"
#include "mouse_driver.h"
#include "fonts.h"
#include "frontend.h"
#include "services.h"

namespace pc {

namespace {

// A power of two, which lets Linear wrap with a mask. It is also the exact file size
// AttachSharedMemory demands.
constexpr std::uint32_t kMemorySize = 0x100000;
constexpr FarPtr kIretStub{0xF000, 0xFF53};

std::uint32_t Linear(std::uint16_t seg, std::uint16_t off) {
  // Addresses past the megabyte wrap to the bottom, as with 20 address lines: FFFF:0010 gives
  // 100000h, which becomes 0.
  return ((std::uint32_t(seg) << 4) + off) & (kMemorySize - 1);
}

constexpr std::uint32_t kWindowEnd = VideoAdapter::kWindowStart + VideoAdapter::kWindowSize;

bool InVideoWindow(std::uint32_t linear) {
  return linear >= VideoAdapter::kWindowStart && linear < kWindowEnd;
}

// The ROM fonts' bytes: the adapter's fonts and the system ROM's 8x8 glyphs.
bool TouchesFonts(std::uint32_t linear, std::size_t count) {
  constexpr std::uint32_t kAdapterFontsStart = kFont8x8.linear();
  constexpr std::uint32_t kAdapterFontsEnd = kFont8x16.linear() + 256 * 16;
  constexpr std::uint32_t kRomFontStart = kRomFont8x8.linear();
  constexpr std::uint32_t kRomFontEnd = kRomFontStart + 128 * 8;
  // Two half-open ranges overlap when each starts before the other ends, so an access that stops
  // just before a font's first byte loads nothing. The adapter's fonts count as one span from the
  // 8x8 font to the end of the 8x16 one.
  std::uint32_t end = linear + std::uint32_t(count);
  return (linear < kAdapterFontsEnd && end > kAdapterFontsStart) || (linear < kRomFontEnd && end > kRomFontStart);
}

// Covers five bytes: the four of the count and the one after it, which in the BIOS data area is
// the midnight flag. Both change with the clock.
bool InTickCount(std::uint32_t linear) {
  std::uint32_t ticks = Linear(kBiosDataSeg, bda::kTicks);
  return linear >= ticks && linear <= ticks + 4;
}

std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*Xh", digits, value);
  return buf;
}

}  // namespace

namespace {

// A shared mapping of the first megabyte with a descriptor that children
// inherit; the process's own memory when the host gives no such mapping.
std::uint8_t* MapFirstMegabyte(int& fd) {
  // Flags of 0 leave close-on-exec off, so the descriptor stays open in programs this process
  // starts.
  fd = memfd_create("pc-first-megabyte", 0);
  // A new memfd is empty, and touching mapped pages beyond its end would raise SIGBUS. Growing it
  // also yields zero bytes.
  if (fd >= 0 && ftruncate(fd, kMemorySize) == 0) {
    void* p = mmap(nullptr, kMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) return static_cast<std::uint8_t*>(p);
  }
  // Reached when either the sizing or the mapping failed; the -1 then tells callers that there is
  // nothing to share.
  if (fd >= 0) close(fd);
  fd = -1;
  void* p = mmap(nullptr, kMemorySize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(p);
}

}  // namespace

// Either kind of mapping starts zeroed, which is why ram_clear_ begins true and the first PowerOn
// can skip the fill.
Machine::Machine() : dos_(std::make_unique<DosState>()), mouse_(std::make_unique<MouseDriver>()) {
  ram_ = MapFirstMegabyte(ram_fd_);
}

Machine::~Machine() {
  munmap(ram_, kMemorySize);
  if (ram_fd_ >= 0) close(ram_fd_);
}

// On success the machine owns `fd` and closes it in the destructor; on failure the descriptor
// stays the caller's and the old memory remains in use. Attaching belongs after PowerOn, which
// would otherwise zero the shared megabyte for the parent too.
bool Machine::AttachSharedMemory(int fd, std::string& error) {
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != off_t(kMemorySize)) {
    error = "the shared memory named by the environment is not a first megabyte";
    return false;
  }
  void* p = mmap(nullptr, kMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    error = std::string("the shared memory cannot be mapped: ") + std::strerror(errno);
    return false;
  }
  // The old mapping goes only once the new one exists, so ram_ points at valid memory on every
  // path.
  munmap(ram_, kMemorySize);
  // Handing in the descriptor already held must not close it, since it is kept below.
  if (ram_fd_ >= 0 && ram_fd_ != fd) close(ram_fd_);
  ram_ = static_cast<std::uint8_t*>(p);
  ram_fd_ = fd;
  ram_clear_ = false;
  fonts_pending_ = false;  // the parent's memory holds its fonts
  return true;
}

std::uint8_t Machine::ReadByte(std::uint16_t seg, std::uint16_t off) {
  std::uint32_t a = Linear(seg, off);
  // One comparison sends most of the work the short way: below the window only the tick count
  // needs care, and above it only the fonts.
  if (a >= VideoAdapter::kWindowStart) {
    if (a < kWindowEnd) return video_.ReadMemory(a);
    BeforeRomAccess(a, 1);
  } else if (InTickCount(a)) {
    // A program that watches 0040:006C in a loop makes no service call, so the read itself has to
    // bring the count up to date.
    SyncTicks();
  }
  return ram_[a];
}

void Machine::WriteByte(std::uint16_t seg, std::uint16_t off, std::uint8_t value) {
  std::uint32_t a = Linear(seg, off);
  if (a >= VideoAdapter::kWindowStart) {
    if (a < kWindowEnd) return video_.WriteMemory(a, value);
    // Pending fonts are loaded before the write; loaded later, they would overwrite the byte
    // stored here.
    BeforeRomAccess(a, 1);
  }
  ram_[a] = value;
}

void Machine::LoadFontsIfTouched(std::uint32_t linear, std::size_t count) {
  if (TouchesFonts(linear, count)) LoadFonts();
}

void Machine::WriteBytes(std::uint16_t seg, std::uint16_t off, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    // A piece that neither wraps nor crosses into or out of the video window.
    std::uint32_t a = Linear(seg, off);
    // Stops at the segment's end. With off FFF0h and count 20h the first piece is 10h bytes, and
    // the next starts at offset 0 of the same segment.
    std::size_t piece = std::min<std::size_t>(count, 0x10000 - off);
    // High segments reach the end of the megabyte before the end of the segment: from FFFF:0000
    // only 16 bytes fit, and the rest continues at linear 0.
    piece = std::min<std::size_t>(piece, kMemorySize - a);
    if (InVideoWindow(a)) {
      piece = std::min<std::size_t>(piece, kWindowEnd - a);
      video_.WriteMemoryRun(a, bytes, std::uint32_t(piece));
    } else {
      if (a < VideoAdapter::kWindowStart)
        piece = std::min<std::size_t>(piece, VideoAdapter::kWindowStart - a);
      else
        BeforeRomAccess(a, piece);
      // Plain memory: copied at once, unless the bytes come from the memory they go to.
      const std::uint8_t* to = ram_ + a;
      // When source and target overlap, memcpy is undefined. The forward byte loop gives what
      // single writes would, including bytes that are read again after being overwritten.
      if (bytes + piece <= to || bytes >= to + piece)
        std::memcpy(ram_ + a, bytes, piece);
      else
        for (std::size_t i = 0; i < piece; ++i) WriteByte(seg, std::uint16_t(off + i), bytes[i]);
    }
    bytes += piece;
    count -= piece;
    off = std::uint16_t(off + piece);
  }
}

void Machine::FillWords(std::uint16_t seg, std::uint16_t off, std::uint16_t word, std::size_t count) {
  std::uint32_t a = Linear(seg, off);
  std::size_t bytes = 2 * count;
  // The adapter's fast fill is used only when the whole run stays inside both the segment and the
  // window. Clearing 2000 words at B800:0000 ends at B8FA0h and qualifies; anything else goes word
  // by word.
  if (InVideoWindow(a) && off + bytes <= 0x10000 && a + bytes <= kWindowEnd) {
    video_.FillMemoryWords(a, word, std::uint32_t(bytes));
    return;
  }
  for (std::size_t i = 0; i < count; ++i) WriteWord(seg, std::uint16_t(off + 2 * i), word);
}

void Machine::ReadBytes(std::uint16_t seg, std::uint16_t off, std::uint8_t* bytes, std::size_t count) {
  const std::uint32_t ticks = Linear(kBiosDataSeg, bda::kTicks);
  while (count > 0) {
    // A piece of plain memory that neither wraps nor touches the video window
    // or the tick count is copied at once; anything else byte by byte.
    std::uint32_t a = Linear(seg, off);
    std::size_t piece = std::min<std::size_t>(count, 0x10000 - off);
    piece = std::min<std::size_t>(piece, kMemorySize - a);
    // Pieces are not cut at the window here, so one may start below it and reach into the ROM. The
    // check therefore covers the whole piece, and comes before the copy.
    BeforeRomAccess(a, piece);
    const std::uint8_t* from = ram_ + a;
    // Eight bytes from 0040:0068 run into the count at 6Ch, so they take the ReadByte path, which
    // syncs the ticks. An overlapping destination also goes byte by byte.
    const bool plain = (a + piece <= VideoAdapter::kWindowStart || a >= kWindowEnd) &&
                       (a + piece <= ticks || a > ticks + 4) &&
                       (from + piece <= bytes || from >= bytes + piece);
    if (plain)
      std::memcpy(bytes, from, piece);
    else
      for (std::size_t i = 0; i < piece; ++i) bytes[i] = ReadByte(seg, std::uint16_t(off + i));
    bytes += piece;
    count -= piece;
    off = std::uint16_t(off + piece);
  }
}

namespace {

// Whether the word at `off` lies in plain memory below the video window,
// away from the tick count and the segment's end (words of the ROM go
// byte by byte).
bool PlainWord(std::uint16_t seg, std::uint16_t off) {
  std::uint32_t a = Linear(seg, off);
  // Offset FFFFh is excluded because its high byte comes from offset 0 of the same segment, not
  // from the next linear address.
  return off != 0xFFFF && a + 1 < VideoAdapter::kWindowStart && !InTickCount(a) && !InTickCount(a + 1);
}

}  // namespace

std::uint16_t Machine::ReadWord(std::uint16_t seg, std::uint16_t off) {
  if (PlainWord(seg, off)) {
    std::uint32_t a = Linear(seg, off);
    return std::uint16_t(ram_[a] | ram_[a + 1] << 8);
  }
  return std::uint16_t(ReadByte(seg, off) | ReadByte(seg, std::uint16_t(off + 1)) << 8);
}

void Machine::WriteWord(std::uint16_t seg, std::uint16_t off, std::uint16_t value) {
  if (PlainWord(seg, off)) {
    std::uint32_t a = Linear(seg, off);
    ram_[a] = std::uint8_t(value);
    ram_[a + 1] = std::uint8_t(value >> 8);
    return;
  }
  // The low byte goes first, and the second offset wraps within the segment.
  WriteByte(seg, off, std::uint8_t(value));
  WriteByte(seg, std::uint16_t(off + 1), std::uint8_t(value >> 8));
}

std::uint8_t Machine::In(std::uint16_t port) {
  if (video_.HasPort(port)) return video_.In(port);
  Unemulated("input from port " + Hex(port, 3));
  // A port nobody answers reads as all ones. This is reached only without strict checking, as
  // Unemulated aborts otherwise.
  return 0xFF;
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  if (video_.HasPort(port)) return video_.Out(port, value);
  Unemulated("output to port " + Hex(port, 3));
}

void Machine::OutWord(std::uint16_t port, std::uint16_t value) {
  // The order matters for index and data port pairs: OutWord(3C4h, 0F02h) selects register 2 at
  // 3C4h, then writes 0Fh to 3C5h.
  Out(port, std::uint8_t(value));
  Out(std::uint16_t(port + 1), std::uint8_t(value >> 8));
}

void Machine::Interrupt(std::uint8_t number, Regs& regs) {
  SyncTicks();
  // Keyboard calls and DOS function 2Ch (get time) are left out, so the counter stands still while
  // a program only polls keys and the time.
  if (number != 0x16 && !(number == 0x21 && regs.ah() == 0x2C)) ++other_service_calls_;
  switch (number) {
    case 0x10:
      VideoService(*this, regs);
      break;
    case 0x11:
      regs.ax = ReadWord(kBiosDataSeg, bda::kEquipment);
      break;
    case 0x12:
      regs.ax = ReadWord(kBiosDataSeg, bda::kMemorySize);
      break;
    case 0x16:
      KeyboardService(*this, regs);
      break;
    case 0x1A:
      ClockService(*this, regs);
      break;
    case 0x21:
      DosService(*this, regs);
      break;
    case 0x33:
      MouseService(*this, regs);
      break;
    default:
      Unemulated("interrupt " + Hex(number, 2));
      break;
  }
}

Adapter Machine::adapter() const { return video_.kind(); }

void Machine::PowerOn(const Settings& settings) {
  // Has to run while dos_ still describes the open files; the state is replaced further down.
  CloseAllDosFiles(*this);  // of a program run before on this machine
  settings_ = settings;
  if (!ram_clear_) std::fill_n(ram_, kMemorySize, std::uint8_t(0));
  ram_clear_ = false;
  // The adapter kind must be settled first: the vectors, the equipment word and the choice of
  // video mode below all ask video_ for it.
  video_.Reset(settings.adapter);
  *dos_ = DosState();
  *mouse_ = MouseDriver();
  mouse_->installed = settings.mouse;
  frontend_.reset();
  speaker_log_.clear();
  reported_.clear();
  tick_day_known_ = false;
  // An empty stretch makes the next SyncTicks work the count out anew, and the unknown day keeps
  // that first calculation from raising the midnight flag.
  ticks_from_ms_ = ticks_until_ms_ = 0;
  if (settings.frontend == FrontendKind::Headless)
    clock_.UseVirtualTime(settings.clockStart);
  else
    clock_.UseHostTime();
  InitVectors();
  // The fonts are read in at the first access that reaches them.
  font_problem_.clear();
  fonts_pending_ = true;
  InitBiosData();
  SetVideoModeBios(*this, video_.isMonochrome() ? 7 : 3);
  SetCommandTail("");
  // Puts the current count into the data area, which was zeroed above.
  SyncTicks();
}

void Machine::InitVectors() {
  // CFh is the IRET instruction, so a vector without a handler of its own leads to a harmless
  // return.
  WriteByte(kIretStub, 0xCF);
  for (int v = 0; v < 256; ++v) {
    // A vector takes four bytes, offset word first and then segment: vector 1Fh sits at 0000:007C.
    WriteWord(0, std::uint16_t(v * 4), kIretStub.off);
    WriteWord(0, std::uint16_t(v * 4 + 2), kIretStub.seg);
  }
  auto setVector = [&](int v, FarPtr p) {
    WriteWord(0, std::uint16_t(v * 4), p.off);
    WriteWord(0, std::uint16_t(v * 4 + 2), p.seg);
  };
  // Glyphs 80h..FFh for the graphics modes of the older adapters, as the
  // code page's display driver installs them; the 8x8 font for EGA/VGA.
  setVector(0x1F, kFont8x8Upper);
  setVector(0x43, video_.isEgaOrVga() ? kFont8x8 : kRomFont8x8);
}

void Machine::LoadFonts() {
  struct FontFile {
    const char* name;
    int height;
    FarPtr at;
  };
  const FontFile files[] = {
      {"Cyr_a8x8", 8, kFont8x8}, {"Cyr_a8x14", 14, kFont8x14}, {"cp866-8x16", 16, kFont8x16}};
  // Cleared before any glyph is stored: WriteBytes below passes through BeforeRomAccess, which
  // would otherwise call LoadFonts again without end.
  fonts_pending_ = false;
  for (const FontFile& f : files) {
    std::string base = settings_.fontFolder + "/" + f.name;
    std::string error;
    std::vector<std::uint8_t> glyphs = LoadPsfFont(base + ".psf.gz", f.height, error);
    if (glyphs.empty()) glyphs = LoadPsfFont(base + ".psf", f.height, error);
    if (glyphs.empty()) {
      // The first failure is the one kept. The loop goes on, so one unreadable font does not stop
      // the others from loading.
      if (font_problem_.empty()) font_problem_ = error;
      continue;
    }
    WriteBytes(f.at.seg, f.at.off, glyphs.data(), glyphs.size());
    // 1024 bytes are the first 128 glyphs of 8 bytes, the extent TouchesFonts gives the system
    // ROM's font.
    if (f.height == 8) WriteBytes(kRomFont8x8.seg, kRomFont8x8.off, glyphs.data(), 1024);
  }
}

void Machine::InitBiosData() {
  std::uint16_t video = 0x00;  // EGA/VGA: own BIOS
  // Bits 4 and 5 of the equipment word name the initial display: 20h is 80-column colour, 30h
  // monochrome. A CGA machine ends up with 43h | 20h = 63h.
  if (video_.kind() == Adapter::Cga) video = 0x20;
  if (video_.isMonochrome()) video = 0x30;
  // Two floppy drives, a maths coprocessor, the display.
  WriteWord(kBiosDataSeg, bda::kEquipment, std::uint16_t(0x0043 | video));
  WriteWord(kBiosDataSeg, bda::kMemorySize, 640);
  WriteWord(kBiosDataSeg, bda::kKeyBufferStart, bda::kKeyBuffer);
  WriteWord(kBiosDataSeg, bda::kKeyBufferLimit, bda::kKeyBufferEnd);
  // Equal head and tail mean an empty buffer. Both are offsets within the BIOS data segment, not
  // slot numbers.
  WriteWord(kBiosDataSeg, bda::kKeyHead, bda::kKeyBuffer);
  WriteWord(kBiosDataSeg, bda::kKeyTail, bda::kKeyBuffer);
  WriteByte(kBiosDataSeg, bda::kKeyboardStatus3, 0x10);  // enhanced keyboard
  WriteByte(kBiosDataSeg, bda::kEgaSwitches, 0x09);
}

bool Machine::SetCommandTail(std::string_view tail) {
  // The tail area is the 128 bytes at 80h..FFh: a length byte, the text and a closing carriage
  // return. With 126 characters the return lands on 81h + 7Eh = FFh, the last byte; it is not
  // counted in the length.
  bool whole = tail.size() <= 126;
  if (!whole) tail = tail.substr(0, 126);
  // Stored low byte first, the word gives the bytes CD 20.
  WriteWord(kPspSeg, 0x00, 0x20CD);  // int 20h
  WriteWord(kPspSeg, 0x02, 0xA000);  // first segment beyond the program
  WriteByte(kPspSeg, 0x80, std::uint8_t(tail.size()));
  for (std::size_t i = 0; i < tail.size(); ++i)
    WriteByte(kPspSeg, std::uint16_t(0x81 + i), std::uint8_t(tail[i]));
  WriteByte(kPspSeg, std::uint16_t(0x81 + tail.size()), 0x0D);
  return whole;
}

void Machine::SetFrontend(std::unique_ptr<Frontend> frontend) { frontend_ = std::move(frontend); }

bool Machine::PushKey(std::uint16_t keyWord) {
  std::uint16_t head = ReadWord(kBiosDataSeg, bda::kKeyHead);
  std::uint16_t tail = ReadWord(kBiosDataSeg, bda::kKeyTail);
  std::uint16_t next = std::uint16_t(tail + 2);
  if (next >= ReadWord(kBiosDataSeg, bda::kKeyBufferLimit))
    next = ReadWord(kBiosDataSeg, bda::kKeyBufferStart);
  // One slot always stays free, because filling it would make tail equal head, which reads as
  // empty.
  if (next == head) return false;  // full: the PC beeps and drops the key
  WriteWord(kBiosDataSeg, tail, keyWord);
  WriteWord(kBiosDataSeg, bda::kKeyTail, next);
  return true;
}

// Leaves the key in the buffer, and `keyWord` untouched when there is none.
bool Machine::PeekKey(std::uint16_t& keyWord) {
  // The head and the tail are plain bytes of the data area, read straight.
  const std::uint8_t* data = ram_ + Linear(kBiosDataSeg, 0);
  const std::uint16_t head = std::uint16_t(data[bda::kKeyHead] | data[bda::kKeyHead + 1] << 8);
  if (head == std::uint16_t(data[bda::kKeyTail] | data[bda::kKeyTail + 1] << 8)) return false;
  keyWord = ReadWord(kBiosDataSeg, head);
  return true;
}

bool Machine::PopKey(std::uint16_t& keyWord) {
  if (!PeekKey(keyWord)) return false;
  // The head steps by one word and wraps at the limit just as the tail does in PushKey; the two
  // must agree or keys would be read from the wrong slots.
  std::uint16_t next = std::uint16_t(ReadWord(kBiosDataSeg, bda::kKeyHead) + 2);
  if (next >= ReadWord(kBiosDataSeg, bda::kKeyBufferLimit))
    next = ReadWord(kBiosDataSeg, bda::kKeyBufferStart);
  WriteWord(kBiosDataSeg, bda::kKeyHead, next);
  return true;
}

void Machine::Sleep(std::uint32_t ms) {
  // A front end lets the time pass in its own way and can push keys meanwhile; without one the
  // clock is simply moved on.
  if (frontend_)
    frontend_->Sleep(*this, ms);
  else
    clock_.Advance(ms);
  SyncTicks();
}

void Machine::Beep() {
  speaker_log_.push_back(clock_.NowMs());
  if (frontend_) frontend_->Beep(*this);
}

void Machine::WorkOutTicks(std::int64_t ms) {
  last_ticks_ = Clock::TicksAt(ms);
  const std::int64_t day = Clock::DayAt(ms);
  // The flag is raised only on a change from a day already seen, and nothing here clears it.
  if (tick_day_known_ && day != last_tick_day_) ram_[Linear(kBiosDataSeg, bda::kMidnight)] = 1;
  last_tick_day_ = day;
  tick_day_known_ = true;
  // The count steps when ms % kMsPerDay * 1193180 reaches the next multiple
  // of 65536000, the day at midnight.
  ticks_from_ms_ = ms;
  ticks_until_ms_ = ms + 1;
  // For times below zero the remainder would be negative, so the stretch stays one millisecond
  // long and the next one is worked out again.
  if (ms >= 0) {
    constexpr std::int64_t kStep = 65536 * 1000;
    const std::int64_t midnight = ms - ms % Clock::kMsPerDay;
    const std::int64_t nextTick = (std::int64_t(last_ticks_) + 1) * kStep;
    // Rounds up to the first millisecond at which the count has stepped: from tick 0, 65536000 /
    // 1193180 is 54.93, so the count holds for 0..54 and is redone at 55. The cap at a day's
    // length ends the last stretch at midnight.
    ticks_until_ms_ = midnight + std::min(Clock::kMsPerDay, (nextTick + 1193180 - 1) / 1193180);
  }
}

void Machine::Unemulated(const std::string& what) {
  // The message is printed before the front end closes, and the abort comes last so the terminal
  // is already restored. Without strict checking the caller goes on after the return.
  if (settings_.strict) {
    std::fprintf(stderr, "pc: not emulated: %s\n", what.c_str());
    if (frontend_) frontend_->Close(*this, 134);  // the screen it happened on, the terminal back
    std::abort();
  }
  Warn("pc: not emulated (ignored): " + what);
}

void Machine::Warn(const std::string& message) {
  // Repeats are recognised by their exact text, so the same port in a loop is reported once.
  // PowerOn empties the list.
  for (const std::string& r : reported_)
    if (r == message) return;
  reported_.push_back(message);
  if (frontend_)
    frontend_->Report(*this, message);
  else
    std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace pc
