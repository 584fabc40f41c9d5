// The text viewer.
#include "text_viewer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "field_editor.h"
#include "frame_loader.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "toolkit/console.h"
#include "toolkit/draw_text.h"
#include "toolkit/kernel.h"
#include "toolkit/keys.h"
#include "toolkit/window.h"

namespace shell {

namespace {

// A slot is one screen width of 80 cells plus the largest sideways shift of 40. Raising kMaxOffset
// or kScreenColumns without this constant would make offset_ + c run past the slot in the drawing
// code.
constexpr int kSlotCells = 120;
constexpr int kPageRows = 24;
constexpr int kScreenColumns = 80;
constexpr int kChunkBytes = 4096;
constexpr int kSmallChunkBytes = 512;
// The cache asks for 62640 bytes first and goes down in steps of 240, two slots at a time, until
// memory is granted or 24000 has failed as well.
constexpr int kCacheRequest = 62640;
constexpr int kCacheStep = 240;
constexpr int kCacheLeast = 24000;
constexpr int kMaxOffset = 40;
constexpr int kEndOffset = 39;
constexpr int kSearchWidth = 68;
constexpr std::int16_t kClosed = 1920;
constexpr std::uint16_t kTextSegment = 0xB800;
constexpr std::uint8_t kLF = 0x0A, kCR = 0x0D, kTab = 0x09;

// BIOS key words of the viewer.
constexpr std::uint16_t kEsc = 0x011B, kF1 = 0x3B00, kF2 = 0x3C00, kF3 = 0x3D00, kF4 = 0x3E00, kF5 = 0x3F00,
                        kF6 = 0x4000, kF7 = 0x4100, kF8 = 0x4200, kF9 = 0x4300, kF10 = 0x4400, kHome = 0x4700,
                        kEnd = 0x4F00, kLeft = 0x4B00, kRight = 0x4D00, kUp = 0x4800, kDown = 0x5000,
                        kPgUp = 0x4900, kPgDn = 0x5100, kCtrlPgUp = 0x8400, kCtrlPgDn = 0x7600,
                        kEnter = 0x1C0D, kBackspace = 0x0E08, kDel = 0x5300, kIns = 0x5200, kCtrlEnd = 0x7500,
                        kCtrlBackspace = 0x0E7F, kGreyPlus = 0x4E2B, kGreyMinus = 0x4A2D;
// The key word without the keypad distinction for the keys the viewer
// compares with: an extended key with E0h in place of 00h counts as one.
std::uint16_t Plain(std::uint16_t word) {
  // The enhanced keyboard's grey Up arrives as 48E0h and becomes 4800h, equal to kUp. Words with
  // another low byte pass unchanged, so 1C0Dh stays Enter.
  return (word & 0xFF) == 0xE0 ? std::uint16_t(word & 0xFF00) : word;
}

// One line of the file as the viewer keeps it: its characters from cell 0,
// a NUL after the last one when it is shorter than the slot, blanks after.
using LineSlot = std::array<std::uint8_t, kSlotCells>;

// Blanks, not NULs, are the ground state, because a tab only moves the cell counter and relies on
// the skipped cells being blank already.
LineSlot BlankSlot() {
  LineSlot slot;
  slot.fill(' ');
  return slot;
}

// Turns the file's bytes into line slots.
class LineBuilder {
 public:
  void Start() {
    slot_ = BlankSlot();
    cells_ = 0;
  }
  // Takes one byte; true when it ended the line.
  bool Take(std::uint8_t byte) {
    // The LF itself is not stored. A line that fills all 120 cells gets no NUL, so readers of a
    // slot must also stop at its size.
    if (byte == kLF) {
      if (cells_ < kSlotCells) slot_[std::size_t(cells_)] = 0;
      return true;
    }
    // A CR takes no cell, but it still counts in the file offsets that LineCache::Fill works out,
    // so start and next stay true byte positions.
    if (byte == kCR) return false;
    if (byte == kTab) {
      // Tab stops lie at every eighth cell: with 3 cells used the next character goes to cell 8,
      // and with 8 used it goes to 16. The cap of 121 keeps the counter in its overflow state on
      // very long lines.
      cells_ = std::min((cells_ / 8 + 1) * 8, kSlotCells + 1);
      return false;
    }
    if (cells_ < kSlotCells) slot_[std::size_t(cells_)] = byte;
    // The counter stops at 121. The value 120 means exactly full and 121 means that characters
    // were dropped; in both cases nothing more is written to the slot.
    if (cells_ <= kSlotCells) ++cells_;
    return false;
  }
  // The line that the end of the file ended.
  void Finish() {
    // Same end mark as for an LF. Fill calls this when the last line of the file has no LF of its
    // own.
    if (cells_ < kSlotCells) slot_[std::size_t(cells_)] = 0;
  }
  const LineSlot& slot() const { return slot_; }

 private:
  LineSlot slot_ = BlankSlot();
  int cells_ = 0;  // at most one past the slot: the rest of a long line is skipped
};

// A line of the page: its slot and where it stands in the file.
struct PageLine {
  // False for the blank rows below the end of a file shorter than the page; start and next mean
  // nothing then, so Up and Down test this first.
  bool present = false;
  std::uint32_t start = 0;  // offset of its first byte
  std::uint32_t next = 0;   // offset of the line after it
  LineSlot cells = BlankSlot();
};

// The bounded line cache: consecutive lines of the file, filled chunk by
// chunk from the line that a move needs. Lines are known by their start
// offsets, so a page keeps its place across refills; the file is never
// read whole.
class LineCache {
 public:
  LineCache(std::uint16_t handle, std::uint32_t length) : handle_(handle), length_(length) {}

  // The block and the chunk buffer; false without memory.
  bool Allocate() {
    // With the full request 62400 bytes are usable, which gives 520 - 1 = 519 lines. Only the last
    // request of 24000 leaves less than kCacheLeast usable (23760), and then the line count is 197
    // and the chunk shrinks to 512 bytes.
    for (int request = kCacheRequest; request >= kCacheLeast; request -= kCacheStep) {
      block_.reset(new (std::nothrow) std::uint8_t[std::size_t(request)]);
      if (block_) {
        const int usable = request - kCacheStep;
        capacity_ = usable / kSlotCells - 1;
        chunkBytes_ = usable < kCacheLeast ? kSmallChunkBytes : kChunkBytes;
        break;
      }
    }
    if (!block_) return false;
    places_.reset(new (std::nothrow) Place[std::size_t(capacity_)]);
    chunk_.reset(new (std::nothrow) std::uint8_t[std::size_t(chunkBytes_)]);
    return places_ && chunk_;
  }

  std::uint32_t length() const { return length_; }
  int fills() const { return fills_; }

  // The line that starts at `start`; false past the end of the file or
  // where it could not be read.
  bool LineAt(std::uint32_t start, PageLine& line) {
    if (start >= length_) return false;
    // Only a true line start can be found here, since the cache is keyed by start offsets. Callers
    // therefore pass 0 or the next of a line they already hold.
    int index = Find([start](const Place& p) { return p.start == start; });
    if (index < 0) {
      // The refill throws away all cached lines and makes the wanted one the oldest, so moving
      // forward from here is served from memory. If it is still not found, the read failed.
      Fill(start, kNoStop);
      index = Find([start](const Place& p) { return p.start == start; });
      if (index < 0) return false;
    }
    Copy(index, line);
    return true;
  }

  // The line that ends where the line at `start` begins; false at the
  // start of the file.
  bool LineBefore(std::uint32_t start, PageLine& line) {
    // A start equal to the file length is allowed: it asks for the last line of the file, which is
    // how ReadLastPage begins.
    if (start == 0 || start > length_) return false;
    int index = Find([start](const Place& p) { return p.next == start; });
    if (index < 0) {
      // Backing up one chunk brings in a run of earlier lines, so that further steps back need no
      // reading. For a start of 10000 and 4096-byte chunks the search begins at 5904; for a start
      // of 3000 it begins at 0.
      std::uint32_t from = start > std::uint32_t(chunkBytes_) ? start - std::uint32_t(chunkBytes_) : 0;
      from = std::min(from, start - 1);
      // Byte `from` usually falls inside a line, so the fill has to begin at that line's start or
      // the first slot would hold only a tail. LineStartOf uses the same chunk buffer, which is
      // free again by the time Fill reads.
      Fill(LineStartOf(from), start);
      index = Find([start](const Place& p) { return p.next == start; });
      if (index < 0) return false;
    }
    Copy(index, line);
    return true;
  }

 private:
  static constexpr std::uint32_t kNoStop = 0xFFFFFFFF;
  struct Place {
    std::uint32_t start, next;
  };

  template <typename Match>
  int Find(Match match) const {
    for (int k = 0; k < count_; ++k) {
      // The result is the physical slot number, not the age k, because Copy indexes the block and
      // the places with it directly.
      if (match(places_[std::size_t(Ring(k))])) return Ring(k);
    }
    return -1;
  }
  // Turns an age, 0 for the oldest line, into a slot number. With 519 slots and first_ at 518, age
  // 0 is slot 518 and age 1 is slot 0.
  int Ring(int k) const { return (first_ + k) % capacity_; }

  void Copy(int index, PageLine& line) const {
    line.present = true;
    line.start = places_[std::size_t(index)].start;
    line.next = places_[std::size_t(index)].next;
    // The line is copied out, so a page row stays valid when a later fill overwrites the slot it
    // came from.
    std::memcpy(line.cells.data(), block_.get() + std::size_t(index) * kSlotCells, kSlotCells);
  }

  void Append(std::uint32_t start, std::uint32_t next, const LineSlot& slot) {
    int index = 0;
    if (count_ < capacity_) {
      index = Ring(count_);
      ++count_;
    } else {
      // A full ring overwrites its oldest line and moves first_ on. That matters for a fill with a
      // stop, where the lines nearest the stop are the ones wanted.
      index = first_;
      first_ = (first_ + 1) % capacity_;
    }
    places_[std::size_t(index)] = {start, next};
    std::memcpy(block_.get() + std::size_t(index) * kSlotCells, slot.data(), kSlotCells);
  }

  // Reads `count` bytes at `offset` into the chunk buffer; the bytes read,
  // or -1 when the read failed.
  int ReadAt(std::uint32_t offset, int count) {
    std::uint32_t position = 0;
    if (pc::DosSeek(handle_, std::int32_t(offset), pc::kDosFromStart, position) != 0) return -1;
    std::uint16_t done = 0;
    if (pc::DosRead(handle_, chunk_.get(), std::uint16_t(count), done) != 0) return -1;
    // May be less than asked for. Callers go by this number and treat zero like a failure.
    return done;
  }

  // The start of the line that holds byte `offset`: the byte after the
  // last LF before it, however far back that lies.
  std::uint32_t LineStartOf(std::uint32_t offset) {
    std::uint32_t end = offset;
    while (end > 0) {
      // Each pass reads the bytes just below `end`, so the byte at `offset` itself is not
      // examined: an LF standing there ends the line that holds it and does not begin a new one.
      const std::uint32_t from = end > std::uint32_t(chunkBytes_) ? end - std::uint32_t(chunkBytes_) : 0;
      const int got = ReadAt(from, int(end - from));
      // Without the data the given offset stands in for the line start, so the caller still gets a
      // position to fill from.
      if (got <= 0) return offset;
      for (int k = got - 1; k >= 0; --k) {
        if (chunk_[std::size_t(k)] == kLF) return from + std::uint32_t(k) + 1;
      }
      end = from;
    }
    return 0;
  }

  // Lines from the line start `from`: up to the cache's size, or, with a
  // stop, every line that begins before the stop (the last ones kept). A
  // read that fails ends the fill with the lines read so far.
  void Fill(std::uint32_t from, std::uint32_t stop) {
    count_ = 0;
    first_ = 0;
    ++fills_;
    // The builder and lineStart live across chunks, so a line cut by a chunk border is joined in
    // the next pass.
    LineBuilder builder;
    builder.Start();
    std::uint32_t lineStart = from;
    std::uint32_t offset = from;
    while (offset < length_) {
      const int want = int(std::min<std::uint32_t>(std::uint32_t(chunkBytes_), length_ - offset));
      const int got = ReadAt(offset, want);
      if (got <= 0) return;
      for (int k = 0; k < got; ++k) {
        if (!builder.Take(chunk_[std::size_t(k)])) continue;
        // The offset of the byte after the LF. With a chunk read at 4096 and the LF at k = 9, the
        // next line starts at 4106.
        const std::uint32_t next = offset + std::uint32_t(k) + 1;
        Append(lineStart, next, builder.slot());
        lineStart = next;
        builder.Start();
        // Without a stop the fill ends as soon as the ring is full, before it could overwrite the
        // line that was asked for. With a stop it runs until the next line would begin at or after
        // the stop, however many lines that takes.
        if (stop == kNoStop ? count_ == capacity_ : lineStart >= stop) return;
      }
      offset += std::uint32_t(got);
    }
    // A tail without an LF is a line too, and its next is the file length. A file that ends in an
    // LF has lineStart equal to the length here, so no empty extra line appears.
    if (lineStart < length_ && (stop == kNoStop || lineStart < stop)) {
      builder.Finish();
      Append(lineStart, length_, builder.slot());
    }
  }

  std::uint16_t handle_;
  std::uint32_t length_;
  std::unique_ptr<std::uint8_t[]> block_;
  std::unique_ptr<Place[]> places_;
  std::unique_ptr<std::uint8_t[]> chunk_;
  int capacity_ = 0, chunkBytes_ = kChunkBytes;
  int first_ = 0, count_ = 0, fills_ = 0;
};

// The time of day in milliseconds, counted on across midnight.
std::int64_t ClockMilliseconds() {
  // The date is read on both sides of the time. If midnight passed in between, the old date with a
  // new time would put the clock back by a day, so the time is read again to go with the new date.
  pc::DosDate date = pc::DosGetDate();
  pc::DosTime time = pc::DosGetTime();
  const pc::DosDate again = pc::DosGetDate();
  if (again.day != date.day) {
    date = again;
    time = pc::DosGetTime();
  }
  // Days from a fixed day: the civil calendar's day count.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  // The year is counted from March, so that the leap day comes last and the month lengths follow
  // one formula. 1 March gives day 0, 1 April (153 + 2) / 5 = 31 and 1 January (1530 + 2) / 5 =
  // 306. Only differences between two results are used.
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int m = date.month;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const std::int64_t days = std::int64_t(era) * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return days * 86400000 + ((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.hundredths * 10;
}

// DOS: a character waiting (0Bh) and one read without echo (08h).
bool CharacterWaiting() {
  pc::Regs r;
  r.ax = 0x0B00;
  pc::TheMachine().Interrupt(0x21, r);
  return (r.ax & 0xFF) != 0;
}

// DOS hands over an extended key in two reads, first 0 and then its scan code, so one call may
// take only half of such a key.
std::uint8_t ReadCharacter() {
  pc::Regs r;
  r.ax = 0x0800;
  pc::TheMachine().Interrupt(0x21, r);
  return std::uint8_t(r.ax & 0xFF);
}

// Goes through the toolkit's key events and normalises the word, unlike WaitKeyWord below, whose
// callers apply Plain themselves.
std::uint16_t ReadKeyWord(std::uint16_t mask) {
  std::uint16_t word = 0;
  toolkit::ReadKeyEvent(mask, word, nullptr);
  return Plain(word);
}

// The next key word, waited for without polling (BIOS keyboard service 00h).
std::uint16_t WaitKeyWord() {
  pc::Regs r;
  r.ax = 0x0000;
  pc::TheMachine().Interrupt(0x16, r);
  return r.ax;
}

enum class Closing { kOpen, kClosed, kNoMemory };

// Run draws the page, waits for a key, lets Key change the state and draws again until closing_
// leaves kOpen. The page is 24 line copies in rows_, moved by Down and Up, which take lines from
// the cache. Output goes straight to text memory in mode 3 and through the toolkit otherwise. The
// two frame planes are held by reference and must outlive the viewer.
class Viewer {
 public:
  Viewer(CourseSlot& slot, LineCache& cache, const TextPlane& frameText, const ColourPlane& frameColours)
      : slot_(slot), cache_(cache), viewerText_(frameText), viewerColours_(frameColours) {}

  std::int16_t Run();

 private:
  // Screen output.
  void PutCell(int row, int column, std::uint8_t character, std::uint8_t attribute);
  void PutCharacter(int row, int column, std::uint8_t character);
  void SetAttribute(int row, int column, std::uint8_t attribute);
  std::uint8_t CellCharacter(int row, int column);
  std::uint8_t CellAttribute(int row, int column);
  // The viewer frame is a store of texts. Row 0 is the status line, rows 1 and 2 hold the start
  // and end messages, row 1 from column 35 the exit question, rows 3 to 5 the search texts, and
  // rows 6 to 23 the help. A changed frame layout needs the numbers in the calls changed too.
  void ViewerFrameCells(int frameRow, int frameColumn, int count, int screenRow, int screenColumn,
                        bool colours);
  void DrawBox(int column, int row, int width, int height, std::uint8_t attribute);

  // The page.
  void ReadFirstPage();
  bool ReadLastPage();
  bool Down();
  bool Up();
  void DrawPage(bool refreshAttributes);
  void DrawMessages();
  void WriteRowCharacters(int row);
  void SetLabelBlink(int label, bool on);

  // The key functions.
  void Key(std::uint16_t key);
  void Help();
  bool ExitQuestion();
  void Typewriter();
  void Continuous();
  void Search(std::uint16_t key);
  bool EditSearchText();
  bool SearchPage(bool forward, int row, int column);
  void CopyPageToFrame();
  void OverlayPageOnFrame();
  void ToggleStatusLine();
  void ClearFlags() { startFlag_ = endFlag_ = false; }

  CourseSlot& slot_;
  LineCache& cache_;
  const TextPlane& viewerText_;
  const ColourPlane& viewerColours_;
  bool textMode_ = true;
  bool colour_ = false;
  std::uint8_t pageAttribute_ = 0x07;
  std::array<PageLine, kPageRows> rows_{};
  // First slot cell shown in screen column 0. It stays within 0 to kMaxOffset, so that offset_ +
  // 79 is at most 119, the last cell of a slot.
  int offset_ = 0;
  // startFlag_ and endFlag_ record that a move ran against an end of the file; they bring up the
  // message and make Key ignore further moves that way. shortFile_ means the file does not fill
  // the page.
  bool startFlag_ = false, endFlag_ = false, shortFile_ = false;
  bool statusHidden_ = false;
  std::array<std::uint8_t, 2 * kScreenColumns> savedStatus_{};
  std::array<int, 2> labels_{0, 0};  // status cells of the F2 and F3 labels (first of the pair)
  // Milliseconds, shared by Typewriter and Continuous and kept between their runs. It starts at 0,
  // so the first run goes at full speed until the user slows it down.
  std::uint32_t delay_ = 0;
  std::array<std::uint8_t, kSearchWidth> searchText_{};
  int searchLength_ = 0;
  // Columns are slot cells, not screen columns, and `end` is one past the last cell. The match
  // outlives its highlight, because the next search goes on from it.
  struct Match {
    bool found = false;
    int row = 0, first = 0, end = 0;
  } match_;
  bool highlight_ = false;
  bool changed_ = false;          // the search dialogue changed the text
  bool lastDirectionUp_ = false;  // the dialogue ended with Up
  Closing closing_ = Closing::kOpen;
};

void Viewer::PutCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  // A slot may hold a NUL as its end mark, which must show as a blank.
  if (character == 0) character = ' ';
  if (textMode_) {
    // Each cell takes two bytes, the character and then its attribute. The status line at row 24,
    // column 0 begins at byte 3840.
    const auto at = std::uint16_t((row * kScreenColumns + column) * 2);
    pc::TheMachine().WriteByte(kTextSegment, at, character);
    pc::TheMachine().WriteByte(kTextSegment, std::uint16_t(at + 1), attribute);
    return;
  }
  // Outside text mode the attribute is dropped and the toolkit writes in its current colours.
  toolkit::SetTextPosition(row, column);
  toolkit::WriteCharRepeat(character, 1);
}

void Viewer::PutCharacter(int row, int column, std::uint8_t character) {
  if (character == 0) character = ' ';
  if (textMode_) {
    pc::TheMachine().WriteByte(kTextSegment, std::uint16_t((row * kScreenColumns + column) * 2), character);
    return;
  }
  toolkit::SetTextPosition(row, column);
  toolkit::WriteCharRepeat(character, 1);
}

void Viewer::SetAttribute(int row, int column, std::uint8_t attribute) {
  if (!textMode_) return;
  pc::TheMachine().WriteByte(kTextSegment, std::uint16_t((row * kScreenColumns + column) * 2 + 1), attribute);
}

// Reads text memory whatever the video mode is, so it is meaningful only when textMode_ is set;
// the callers test that. The same holds for CellAttribute.
std::uint8_t Viewer::CellCharacter(int row, int column) {
  return pc::TheMachine().ReadByte(kTextSegment, std::uint16_t((row * kScreenColumns + column) * 2));
}

std::uint8_t Viewer::CellAttribute(int row, int column) {
  return pc::TheMachine().ReadByte(kTextSegment, std::uint16_t((row * kScreenColumns + column) * 2 + 1));
}

// Cells of the viewer frame on the screen, with its colours or characters only.
void Viewer::ViewerFrameCells(int frameRow, int frameColumn, int count, int screenRow, int screenColumn,
                              bool colours) {
  for (int k = 0; k < count; ++k) {
    const auto cell = std::size_t(frameRow * kFrameColumns + frameColumn + k);
    if (colours) {
      PutCell(screenRow, screenColumn + k, viewerText_[cell], viewerColours_[cell]);
    } else {
      PutCharacter(screenRow, screenColumn + k, viewerText_[cell]);
    }
  }
}

// A window of blanks in the attribute, its contents `width` x `height` at
// the column and row, with a border one cell around.
void Viewer::DrawBox(int column, int row, int width, int height, std::uint8_t attribute) {
  // The border lies outside the given area: contents at column 5, row 7 of 70 by 4 give a frame
  // from column 4 to 75 and row 6 to 11. Clipping at kPageRows keeps the status line untouched.
  for (int r = row - 1; r <= row + height && r < kPageRows; ++r) {
    for (int c = column - 1; c <= column + width && c < kScreenColumns; ++c) {
      if (r < 0 || c < 0) continue;
      const bool edge = r == row - 1 || r == row + height || c == column - 1 || c == column + width;
      std::uint8_t character = ' ';
      if (edge) character = (r == row - 1 || r == row + height) ? 0xCD : 0xBA;
      if ((r == row - 1 || r == row + height) && (c == column - 1 || c == column + width)) {
        // The double-line corners of the code page: C9h and BBh at the top, C8h and BCh at the
        // bottom.
        character = r == row - 1 ? (c == column - 1 ? 0xC9 : 0xBB) : (c == column - 1 ? 0xC8 : 0xBC);
      }
      PutCell(r, c, character, attribute);
    }
  }
}

void Viewer::ReadFirstPage() {
  std::uint32_t next = 0;
  shortFile_ = false;
  for (int row = 0; row < kPageRows; ++row) {
    rows_[std::size_t(row)] = PageLine{};
    // After the first missing line the cache is not asked again and the remaining rows stay blank.
    // A file of exactly 24 lines fills the page and does not count as short.
    if (!shortFile_ && cache_.LineAt(next, rows_[std::size_t(row)])) {
      next = rows_[std::size_t(row)].next;
    } else {
      shortFile_ = true;
    }
  }
}

bool Viewer::ReadLastPage() {
  // The page is built from the bottom up in a local copy, so rows_ changes only when all 24 lines
  // were found. With fewer lines or a failed read the old page stays.
  std::array<PageLine, kPageRows> page{};
  std::uint32_t start = cache_.length();
  for (int row = kPageRows - 1; row >= 0; --row) {
    if (!cache_.LineBefore(start, page[std::size_t(row)])) return false;
    start = page[std::size_t(row)].start;
  }
  rows_ = page;
  return true;
}

// One line on: false (the page stays) at the end of the file.
bool Viewer::Down() {
  if (shortFile_ || !rows_[kPageRows - 1].present) return false;
  PageLine spare;
  // The new line is fetched before the rows are rotated, so a failure leaves the page whole. Up
  // keeps the same order.
  if (!cache_.LineAt(rows_[kPageRows - 1].next, spare)) return false;
  std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
  rows_[kPageRows - 1] = spare;
  return true;
}

// One line back: false at the start of the file.
bool Viewer::Up() {
  if (!rows_[0].present) return false;
  PageLine line;
  if (!cache_.LineBefore(rows_[0].start, line)) return false;
  // Rotating through reverse iterators moves each row one down and brings the old bottom row to
  // the top, where the new line replaces it.
  std::rotate(rows_.rbegin(), rows_.rbegin() + 1, rows_.rend());
  rows_[0] = line;
  return true;
}

void Viewer::WriteRowCharacters(int row) {
  const LineSlot& cells = rows_[std::size_t(row)].cells;
  for (int c = 0; c < kScreenColumns; ++c) PutCharacter(row, c, cells[std::size_t(offset_ + c)]);
}

// Without refreshAttributes only characters are written and the colours on the screen stay.
// Continuous uses that for speed of drawing, after giving the two message rows their page colours
// back.
void Viewer::DrawPage(bool refreshAttributes) {
  for (int row = 0; row < kPageRows; ++row) {
    const LineSlot& cells = rows_[std::size_t(row)].cells;
    for (int c = 0; c < kScreenColumns; ++c) {
      if (refreshAttributes) {
        PutCell(row, c, cells[std::size_t(offset_ + c)], pageAttribute_);
      } else {
        PutCharacter(row, c, cells[std::size_t(offset_ + c)]);
      }
    }
  }
  if (!highlight_ || !match_.found) return;
  const std::uint8_t attribute = colour_ ? 0x4E : 0x70;
  // Turns slot cells into screen columns: a match at cells 50 to 54 with an offset of 39 is marked
  // in columns 11 to 15. Cells shifted off the screen are skipped.
  for (int c = match_.first - offset_; c < match_.end - offset_; ++c) {
    if (c < 0 || c >= kScreenColumns) continue;
    if (textMode_) {
      SetAttribute(match_.row, c, attribute);
    } else {
      // The setters' results are kept and set again after the character, so the rest of the page
      // is not drawn in the highlight colours.
      const std::uint16_t foreground = toolkit::SetForeground(1);
      const std::uint16_t background = toolkit::SetBackground(15);
      PutCharacter(match_.row, c, rows_[std::size_t(match_.row)].cells[std::size_t(offset_ + c)]);
      toolkit::SetForeground(foreground);
      toolkit::SetBackground(background);
    }
  }
}

void Viewer::DrawMessages() {
  if (!textMode_) return;
  // The messages lie on page rows 0 and 23, so they must be drawn after DrawPage, which would wipe
  // them out.
  if (startFlag_) ViewerFrameCells(1, 0, 33, 0, 18, true);
  if (endFlag_) ViewerFrameCells(2, 0, 33, 23, 18, true);
}

void Viewer::SetLabelBlink(int label, bool on) {
  if (!textMode_ || statusHidden_) return;
  for (int k = 0; k < 2; ++k) {
    const int column = labels_[std::size_t(label)] + k;
    const std::uint8_t attribute = CellAttribute(kPageRows, column);
    // Bit 7 of a text attribute is the blink bit. Only that bit changes, so the label keeps its
    // colours: 30h becomes B0h and goes back to 30h.
    SetAttribute(kPageRows, column, on ? std::uint8_t(attribute | 0x80) : std::uint8_t(attribute & 0x7F));
  }
}

void Viewer::Help() {
  if (textMode_) {
    for (int row = 0; row < 6; ++row) {
      for (int c = 0; c < kScreenColumns; ++c) PutCell(row, c, ' ', colour_ ? 0x17 : 0x07);
    }
    for (int row = 6; row < kPageRows; ++row) ViewerFrameCells(row, 0, kScreenColumns, row, 0, true);
  } else {
    toolkit::ConsoleClearScreen();
    for (int row = 6; row < kPageRows; ++row) ViewerFrameCells(row, 0, kScreenColumns, row, 0, false);
  }
  // Keys typed ahead are dropped first, or one of them would close the help before it could be
  // read. Run redraws the page afterwards.
  toolkit::FlushKeyboard();
  ReadKeyWord(0x8002);
}

bool Viewer::ExitQuestion() {
  const std::uint8_t attribute = colour_ && toolkit::GetVideoMode() != 6 ? 0x40 : 0x70;
  DrawBox(5, 7, 70, 4, attribute);
  if (textMode_) ViewerFrameCells(1, 35, 21, 8, 28, false);
  const std::uint8_t answer = ReadCharacter();
  // Besides y and Y, the codes ADh and 8Dh are accepted. In code page 866 they are the small and
  // capital Cyrillic letter that shares the Y key on a Russian keyboard.
  if (answer == 'y' || answer == 'Y' || answer == 0xAD || answer == 0x8D) return true;
  ClearFlags();
  return false;
}

void Viewer::Typewriter() {
  if (textMode_) {
    // Rows 0 and 23 may still carry the colours of the start and end messages. They are repainted
    // here because the loop below writes characters only.
    for (int row : {0, kPageRows - 1}) {
      for (int c = 0; c < kScreenColumns; ++c) {
        PutCell(row, c, rows_[std::size_t(row)].cells[std::size_t(offset_ + c)], pageAttribute_);
      }
    }
  }
  SetLabelBlink(0, true);
  ClearFlags();
  for (;;) {
    toolkit::FlushKeyboard();
    if (!Down()) {
      endFlag_ = true;
      break;
    }
    if (textMode_) {
      // The bottom row is emptied before the rows above move up, so that the new line appears
      // character by character on a blank row.
      for (int c = 0; c < kScreenColumns; ++c) PutCharacter(kPageRows - 1, c, ' ');
    }
    for (int row = 0; row < kPageRows - 1; ++row) WriteRowCharacters(row);
    bool leave = false;
    const LineSlot& bottom = rows_[kPageRows - 1].cells;
    for (int c = 0; c < kScreenColumns && !leave; ++c) {
      const std::uint8_t character = bottom[std::size_t(offset_ + c)];
      // Blanks cost no time and do not look at the keyboard, so indents and gaps pass at once.
      if (character != ' ' && character != 0) {
        DelayMilliseconds(delay_);
        while (CharacterWaiting()) {
          const std::uint8_t typed = ReadCharacter();
          if (typed == 0x1B) {
            leave = true;
            break;
          }
          // Each plus takes 25 ms off and stops at 0, since the counter is unsigned: 75 becomes
          // 50, and 25 becomes 0. Each minus adds 25 ms.
          if (typed == '+') delay_ = delay_ > 25 ? delay_ - 25 : 0;
          if (typed == '-') delay_ += 25;
        }
      }
      PutCharacter(kPageRows - 1, c, character);
    }
    if (leave) {
      // Escape ends the typing in the middle of a line, so the rest of that line is written at
      // once.
      WriteRowCharacters(kPageRows - 1);
      break;
    }
    SetLabelBlink(0, true);
  }
  SetLabelBlink(0, false);
}

void Viewer::Continuous() {
  if (textMode_) {
    for (int row : {0, kPageRows - 1}) {
      for (int c = 0; c < kScreenColumns; ++c) {
        PutCell(row, c, rows_[std::size_t(row)].cells[std::size_t(offset_ + c)], pageAttribute_);
      }
    }
  }
  SetLabelBlink(1, true);
  ClearFlags();
  int direction = 0;
  // Nothing moves until grey plus (forward) or grey minus (back) sets the direction. Esc or F3
  // leaves from here as well, and the blink must be taken off on that way out too.
  while (direction == 0) {
    const std::uint16_t key = ReadKeyWord(0x8002);
    if (key == kEsc || key == kF3) {
      SetLabelBlink(1, false);
      return;
    }
    if (key == kGreyPlus) direction = 1;
    if (key == kGreyMinus) direction = -1;
  }
  for (;;) {
    if (CharacterWaiting()) {
      const std::uint16_t key = ReadKeyWord(0x8002);
      toolkit::FlushKeyboard();
      if (key == kEsc || key == kF3) break;
      // The arrow against the current direction turns the scroll round. An arrow along it falls to
      // the branch below and changes nothing but costs one delay.
      if ((key == kUp && direction > 0) || (key == kDown && direction < 0)) {
        direction = -direction;
        ClearFlags();
      } else {
        // While scrolling, the grey keys change the speed and no longer the direction: minus adds
        // 50 ms per line, and plus takes 50 off down to 0.
        if (key == kGreyMinus) delay_ += 50;
        if (key == kGreyPlus) delay_ = delay_ > 50 ? delay_ - 50 : 0;
        DelayMilliseconds(delay_);
      }
    } else {
      DelayMilliseconds(delay_);
    }
    if (direction > 0 && !Down()) {
      endFlag_ = true;
      break;
    }
    if (direction < 0 && !Up()) {
      startFlag_ = true;
      break;
    }
    DrawPage(false);
    SetLabelBlink(1, true);
  }
  SetLabelBlink(1, false);
}

// Looks for the search text on the page from the row and column on
// (forward) or back from them; marks the match.
bool Viewer::SearchPage(bool forward, int row, int column) {
  const int length = searchLength_;
  const auto matches = [&](int r, int c) {
    const LineSlot& cells = rows_[std::size_t(r)].cells;
    // Bytes are compared as they stand, so upper and lower case differ. Tabs were turned into
    // blanks earlier and match typed blanks.
    return std::equal(searchText_.begin(), searchText_.begin() + length, cells.begin() + c);
  };
  if (forward) {
    // The start column applies to the first row only; the loop header sets it to 0 for the rows
    // after it.
    for (int r = row; r < kPageRows; ++r, column = 0) {
      const LineSlot& cells = rows_[std::size_t(r)].cells;
      // A match has to lie wholly within the first 80 cells of a line; text beyond them is not
      // searched. The NUL ends a line early.
      for (int c = column; c <= kScreenColumns - length; ++c) {
        if (cells[std::size_t(c)] == 0) break;
        if (matches(r, c)) {
          match_ = {true, r, c, c + length};
          return true;
        }
      }
    }
    return false;
  }
  for (int r = row; r >= 0; --r, column = kScreenColumns) {
    // Going back, `column` is the bound that a match may not pass with its end. With a length of 4
    // and a bound of 13 the first cell tried is 9.
    for (int c = std::min(column - length, kScreenColumns - length); c >= 0; --c) {
      if (matches(r, c)) {
        match_ = {true, r, c, c + length};
        return true;
      }
    }
  }
  return false;
}

bool Viewer::EditSearchText() {
  constexpr int kRow = 7, kFirst = 6;
  // The field opens with the previous search text, the cursor on its first character and insert
  // mode on.
  bool insert = true;
  int cursor = 0;
  const std::uint8_t fieldAttribute = colour_ ? 0x30 : 0x07;
  for (;;) {
    for (int k = 0; k < kSearchWidth; ++k)
      PutCell(kRow, kFirst + k, searchText_[std::size_t(k)], fieldAttribute);
    if (insert) {
      toolkit::ConsoleNormalCursor();
      toolkit::ConsoleGotoRowCol(kRow, kFirst + cursor);
    } else {
      toolkit::ConsoleHideCursor();
      // In overwrite mode the hardware cursor is hidden and an attribute marks the cell instead.
      // It has to be taken off again after the key, before the cursor can move.
      SetAttribute(kRow, kFirst + cursor, colour_ ? 0x03 : 0x70);
    }
    // The raw word is kept beside the plain one: commands are compared in plain form, while a
    // typed character needs its low byte, which Plain clears for E0h.
    const std::uint16_t word = WaitKeyWord();
    const std::uint16_t key = Plain(word);
    SetAttribute(kRow, kFirst + cursor, fieldAttribute);
    auto& text = searchText_;
    if (key == kEsc) return false;
    if (key == kEnter || key == kUp || key == kDown) {
      int last = kSearchWidth;
      while (last > 0 && text[std::size_t(last - 1)] == ' ') --last;
      // Trailing blanks of the field are not part of the search, while blanks inside and in front
      // are.
      searchLength_ = last;
      // Up starts the search backwards; Enter and Down start it forwards.
      lastDirectionUp_ = key == kUp;
      return true;
    }
    if (key == kBackspace) {
      if (cursor > 0) {
        std::copy(text.begin() + cursor, text.end(), text.begin() + cursor - 1);
        text.back() = ' ';
        --cursor;
      }
    } else if (key == kDel) {
      std::copy(text.begin() + cursor + 1, text.end(), text.begin() + cursor);
      text.back() = ' ';
    } else if (key == kHome) {
      cursor = 0;
    } else if (key == kEnd) {
      int last = kSearchWidth;
      while (last > 0 && text[std::size_t(last - 1)] == ' ') --last;
      // The cursor goes behind the last character, but not beyond cell 67 when the field is full.
      cursor = std::min(last, kSearchWidth - 1);
    } else if (key == kCtrlEnd) {
      cursor = kSearchWidth - 1;
    } else if (key == kLeft) {
      cursor = std::max(cursor - 1, 0);
    } else if (key == kRight) {
      cursor = std::min(cursor + 1, kSearchWidth - 1);
    } else if (key == kIns) {
      insert = !insert;
    } else if ((word & 0xFF) >= 0x20 && word != kCtrlBackspace) {
      // The tail moves one cell right and the last character of the field falls off. Copying from
      // the back is needed because the two ranges overlap.
      if (insert) std::copy_backward(text.begin() + cursor, text.end() - 1, text.end());
      text[std::size_t(cursor)] = std::uint8_t(word & 0xFF);
      if (cursor < kSearchWidth - 1) ++cursor;
      changed_ = true;
    }
    if (key == kBackspace || key == kDel) changed_ = true;
  }
}

void Viewer::Search(std::uint16_t key) {
  ClearFlags();
  highlight_ = false;
  DrawPage(true);
  DrawBox(5, 5, 70, 4, 0x70);
  if (textMode_) {
    ViewerFrameCells(3, 0, key == kF7 ? 44 : 20, 5, 16, false);
    for (int k = 0; k < kSearchWidth; ++k)
      PutCell(7, 6 + k, searchText_[std::size_t(k)], colour_ ? 0x30 : 0x07);
  }
  toolkit::FlushKeyboard();
  if (textMode_) toolkit::ConsoleNormalCursor();
  // Searching moves rows_ through the file, so the page is kept here to come back to when nothing
  // is found.
  const std::array<PageLine, kPageRows> savedRows = rows_;
  // F8 repeats the search forwards and F6 backwards with the text as it is; only F7 opens the
  // field and takes the direction from the key that closed it.
  bool forward = key == kF8;
  if (key == kF7) {
    changed_ = false;
    if (!EditSearchText()) {
      toolkit::ConsoleHideCursor();
      return;
    }
    forward = !lastDirectionUp_;
    // The old match is a starting point only for the same text. After an edit the search begins at
    // the edge of the page.
    if (changed_) match_.found = false;
  }
  toolkit::ConsoleHideCursor();
  if (textMode_) {
    for (int k = 0; k < 42; ++k) {
      const auto cell = std::size_t(4 * kFrameColumns + k);
      PutCell(8, 18 + k, viewerText_[cell], colour_ ? 0xB0 : 0xF0);
    }
  }
  int row = 0, column = 0;
  if (forward) {
    if (match_.found) {
      row = match_.row;
      // A repeated forward search goes on behind the old match, so matches do not overlap in that
      // direction.
      column = match_.end;
    }
  } else {
    row = kPageRows - 1;
    column = kScreenColumns;
    if (match_.found) {
      row = match_.row;
      // One less than the old end shuts out the old match but allows one that overlaps it. For a
      // match at cells 10 to 13 `end` is 14, the bound is 13, and the next try starts at cell 9.
      column = match_.end - 1;
    }
  }
  bool found = SearchPage(forward, row, column);
  while (!found) {
    // The page moves on by up to 24 lines and is then searched whole. Close to the end of the file
    // it moves less, and when it cannot move at all the search is over.
    int moved = 0;
    while (moved < kPageRows && (forward ? Down() : Up())) ++moved;
    if (moved == 0) break;
    found = SearchPage(forward, forward ? 0 : kPageRows - 1, forward ? 0 : kScreenColumns);
  }
  if (found) {
    // A match that begins left of the visible part puts the page back to offset 0. One further
    // right is visible already, because matches end at cell 80 at the latest.
    if (match_.first < offset_) offset_ = 0;
    highlight_ = true;
    return;
  }
  match_.found = false;
  const std::uint8_t attribute = textMode_ && colour_ ? 0x40 : 0x70;
  DrawBox(5, 7, 70, 4, attribute);
  if (textMode_) {
    ViewerFrameCells(5, 0, 44, 8, 16, false);
    // The text stands between quotes from column 5. A full field of 68 characters takes columns 6
    // to 73 and the closing quote column 74, the last one inside the box.
    PutCharacter(9, 5, '"');
    for (int k = 0; k < searchLength_; ++k) PutCharacter(9, 6 + k, searchText_[std::size_t(k)]);
    PutCharacter(9, 6 + searchLength_, '"');
  }
  rows_ = savedRows;
  ClearFlags();
  toolkit::FlushKeyboard();
  ReadCharacter();
}

void Viewer::CopyPageToFrame() {
  highlight_ = false;
  ClearFlags();
  DrawPage(true);
  // Without a text plane nothing is copied, but the viewer still closes. The slot's colours are
  // left alone in any case.
  if (!slot_.textPlane) return;
  for (int row = 0; row < kPageRows; ++row) {
    for (int c = 0; c < kScreenColumns; ++c) {
      std::uint8_t character = rows_[std::size_t(row)].cells[std::size_t(offset_ + c)];
      (*slot_.textPlane)[std::size_t(row * kFrameColumns + c)] = character == 0 ? ' ' : character;
    }
  }
}

void Viewer::OverlayPageOnFrame() {
  if (!slot_.textPlane) return;
  for (int row = 0; row < kPageRows; ++row) {
    for (int c = 0; c < kScreenColumns; ++c) {
      std::uint8_t character =
          textMode_ ? CellCharacter(row, c) : rows_[std::size_t(row)].cells[std::size_t(offset_ + c)];
      if (character == 0) character = ' ';
      std::uint8_t& cell = (*slot_.textPlane)[std::size_t(row * kFrameColumns + c)];
      // Only blank cells of the frame are filled, so the frame's own text wins over the file's.
      // CopyPageToFrame overwrites instead.
      if (cell == ' ') cell = character;
    }
  }
}

void Viewer::ToggleStatusLine() {
  if (!textMode_) {
    // Outside text mode the viewer draws no status line, and F4 works as Ctrl-PgDn, with the same
    // flag handling.
    Key(kCtrlPgDn);
    return;
  }
  if (!statusHidden_) {
    for (int c = 0; c < kScreenColumns; ++c) {
      // Characters and attributes are stored in turn, so column c lies at bytes 2c and 2c + 1.
      // They are read from the screen before the cell is blanked.
      savedStatus_[std::size_t(2 * c)] = CellCharacter(kPageRows, c);
      savedStatus_[std::size_t(2 * c + 1)] = CellAttribute(kPageRows, c);
      PutCell(kPageRows, c, ' ', 0x00);
    }
    statusHidden_ = true;
  } else {
    statusHidden_ = false;
    for (int c = 0; c < kScreenColumns; ++c) {
      PutCell(kPageRows, c, savedStatus_[std::size_t(2 * c)], savedStatus_[std::size_t(2 * c + 1)]);
    }
  }
}

void Viewer::Key(std::uint16_t key) {
  const bool forwardMove = key == kDown || key == kPgDn || key == kCtrlPgDn;
  const bool backMove = key == kUp || key == kPgUp || key == kCtrlPgUp;
  if (forwardMove) {
    startFlag_ = false;
    // The first move past the end sets the flag and shows the message; later ones stop here
    // without touching the file. A move the other way clears it, and so does any key that is not a
    // move.
    if (endFlag_) return;
  } else if (backMove) {
    endFlag_ = false;
    if (startFlag_) return;
  } else {
    ClearFlags();
  }
  switch (key) {
    case kDown:
      if (!Down()) endFlag_ = true;
      break;
    case kPgDn:
      // A page move is 24 single steps, so near the end it stops with the last line at the bottom
      // row and does not show a half-empty page.
      for (int k = 0; k < kPageRows; ++k) {
        if (!Down()) {
          endFlag_ = true;
          break;
        }
      }
      break;
    case kUp:
      if (!Up()) startFlag_ = true;
      break;
    case kPgUp:
      for (int k = 0; k < kPageRows; ++k) {
        if (!Up()) {
          startFlag_ = true;
          break;
        }
      }
      break;
    case kCtrlPgUp:
      ReadFirstPage();
      startFlag_ = true;
      break;
    case kCtrlPgDn:
      // A file shorter than the page is shown in full already, and ReadLastPage could not find 24
      // lines in it.
      if (shortFile_) break;
      ReadLastPage();
      endFlag_ = true;
      break;
    case kHome:
      offset_ = 0;
      break;
    case kEnd:
      offset_ = kEndOffset;
      break;
    case kLeft:
      offset_ = std::max(offset_ - 1, 0);
      break;
    case kRight:
      offset_ = std::min(offset_ + 1, kMaxOffset);
      break;
    case kF1:
      Help();
      break;
    case kF2:
      Typewriter();
      break;
    case kF3:
      Continuous();
      break;
    case kF4:
      ToggleStatusLine();
      break;
    case kF5:
      closing_ = Closing::kClosed;
      break;
    case kF6:
    case kF7:
    case kF8:
      Search(key);
      break;
    case kF9:
      OverlayPageOnFrame();
      closing_ = Closing::kClosed;
      break;
    case kF10:
      CopyPageToFrame();
      closing_ = Closing::kClosed;
      break;
    case kEsc:
      if (ExitQuestion()) closing_ = Closing::kClosed;
      break;
    default:
      break;
  }
}

std::int16_t Viewer::Run() {
  // Only mode 3 counts as text mode; in any other mode no direct access to text memory is made.
  textMode_ = toolkit::GetVideoMode() == 3;
  colour_ = slot_.adapterClass != 0;
  pageAttribute_ = colour_ ? 0x17 : 0x07;
  searchText_.fill(' ');
  if (textMode_) {
    ViewerFrameCells(0, 0, kScreenColumns, kPageRows, 0, true);
    for (int label = 0; label < 2; ++label) {
      const std::uint8_t digit = label == 0 ? '2' : '3';
      labels_[std::size_t(label)] = 0;
      for (int k = 0; k < kScreenColumns + 1; ++k) {
        // Finds the first 2 or 3 in the status text and takes the cell before it as the start of
        // the label. A digit at column 14 gives cells 13 and 14. Without the digit the label stays
        // at 0.
        if (viewerText_[std::size_t(k)] == digit) {
          labels_[std::size_t(label)] = std::max(k - 1, 0);
          break;
        }
      }
      // The label is two cells wide, so 78 is the last start that keeps both on the line.
      labels_[std::size_t(label)] = std::min(labels_[std::size_t(label)], kScreenColumns - 2);
    }
  }
  toolkit::ConsoleHideCursor();
  ReadFirstPage();
  DrawPage(true);
  while (closing_ == Closing::kOpen) {
    DrawMessages();
    toolkit::FlushKeyboard();
    const std::uint16_t key = Plain(WaitKeyWord());
    Key(key);
    // A closing key leaves the screen as it stands, without another redraw.
    if (closing_ != Closing::kOpen) break;
    DrawPage(true);
    // The highlight lasts for one drawing: the next key removes it, while match_ stays for a
    // repeated search.
    highlight_ = false;
  }
  return kClosed;
}

// The file's name without blanks, opened for reading; false when it does not open.
bool OpenViewedFile(const Text80& name, std::uint16_t& handle, std::uint32_t& length) {
  std::string path;
  for (char c : name) {
    // Blanks are dropped anywhere in the name, not just at its end, so the padding of Text80 needs
    // no separate trimming.
    if (c != ' ' && c != '\0') path += c;
  }
  if (path.empty() || pc::DosOpen(path, pc::kDosRead, handle) != 0) return false;
  std::uint32_t start = 0;
  // Seeking to the end yields the length. The way back to the start is needed because
  // LoadScreenFile reads from the current position. On success the caller owns the handle and has
  // to close it; on failure it is closed here.
  if (pc::DosSeek(handle, 0, pc::kDosFromEnd, length) != 0 ||
      pc::DosSeek(handle, 0, pc::kDosFromStart, start) != 0) {
    pc::DosClose(handle);
    return false;
  }
  return true;
}

// The viewer frame of the system section, kept apart: with one course file
// it is loaded into the lesson's own slot, whose frame is put back at once.
bool LoadViewerFrame(CourseSlot& slot, int viewerFrame, TextPlane& text, ColourPlane& colours) {
  CourseSlot& system = FirstSlot(slot);
  // Has to stand before GotoFrame, so that the slot's own frame is kept before another is loaded.
  // The planes are copied out below because the viewer frame is gone from the slot after this
  // scope.
  const KeptSlotFrame keep(system);
  GotoFrame(system, system.systemSection, viewerFrame);
  LoadFrame(system);
  system.streamBuffer.reset();
  if (system.textPlane) {
    text = *system.textPlane;
  } else {
    text.fill(' ');
  }
  if (system.colourPlane) {
    colours = *system.colourPlane;
  } else {
    colours.fill(0x07);
  }
  return true;
}

}  // namespace

void DelayMilliseconds(std::uint32_t count) {
  if (count == 0) return;
  const std::int64_t start = ClockMilliseconds();
  for (;;) {
    const std::int64_t elapsed = ClockMilliseconds() - start;
    // A clock that was set back gives a negative difference, which ends the wait, since it could
    // otherwise last for hours.
    if (elapsed > std::int64_t(count) || elapsed < 0) return;
    // Sleeps at most 10 ms at a time and looks at the clock again. For 25 ms the naps are 10, 10
    // and 6 if the clock shows 0, 10 and 20, and the wait ends once it shows 30.
    pc::TheMachine().Sleep(std::uint32_t(std::min<std::int64_t>(std::int64_t(count) - elapsed + 1, 10)));
  }
}

// The file holds a text block, 80 bytes that are passed over, and a colour block. Returns 0
// without memory, -2 when a read fails and kClosed when done.
std::int16_t LoadScreenFile(std::uint16_t handle, TextPlane& text, ColourPlane& colours) {
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kPlaneCells]);
  if (!buffer) return 0;
  std::uint16_t done = 0;
  if (pc::DosRead(handle, buffer.get(), kPlaneCells, done) != 0) return -2;
  text.fill(' ');
  int row = 0, column = 0;
  for (int k = 0; k < done && row < kFrameRows; ++k) {
    const std::uint8_t byte = buffer[std::size_t(k)];
    if (byte == kCR) {
      // Each row ends with a CR and one more byte, which is skipped whatever it is. Characters
      // past the frame's width are counted but not stored.
      ++k;  // the byte after the CR
      ++row;
      column = 0;
      continue;
    }
    if (column < kFrameColumns) text[std::size_t(row * kFrameColumns + column)] = byte;
    ++column;
  }
  // This read only moves the file position on. It reuses the buffer, so the text has to be
  // unpacked before it.
  if (pc::DosRead(handle, buffer.get(), 80, done) != 0) return -2;
  if (pc::DosRead(handle, buffer.get(), kPlaneCells, done) != 0) return -2;
  // With a short colour block the remaining cells keep the colours they had.
  std::copy_n(buffer.get(), std::min<int>(done, kPlaneCells), colours.begin());
  return kClosed;
}

std::int16_t ViewTextFile(CourseSlot& slot, char mode, int viewerFrame, const Text80& fileName,
                          std::uint16_t key) {
  std::uint16_t handle = 0;
  std::uint32_t length = 0;
  if (!OpenViewedFile(fileName, handle, length)) {
    // Only mode T tells the user about a file that does not open, by showing its name and waiting
    // for a key. The other modes just return -1.
    if (mode == 'T') {
      toolkit::Beep();
      toolkit::ConsoleClearScreen();
      for (char c : fileName) toolkit::ConsolePutChar(std::uint8_t(c));
      WaitKey();
    }
    return -1;
  }
  std::int16_t result = 0;
  if (mode == 'R' && key == toolkit::kKeyF10) {
    // LoadScreenFile fills the planes through references, so they must exist before the call.
    if (!slot.textPlane) slot.textPlane = std::make_unique<TextPlane>();
    if (!slot.colourPlane) slot.colourPlane = std::make_unique<ColourPlane>();
    result = LoadScreenFile(handle, *slot.textPlane, *slot.colourPlane);
  } else {
    TextPlane viewerText{};
    ColourPlane viewerColours{};
    LoadViewerFrame(slot, viewerFrame, viewerText, viewerColours);
    LineCache cache(handle, length);
    // Without memory for the cache the viewer does not run and the result stays 0.
    if (cache.Allocate()) {
      Viewer viewer(slot, cache, viewerText, viewerColours);
      result = viewer.Run();
    }
    // The viewer hides the cursor, so it is switched on again here for whatever follows.
    toolkit::ConsoleNormalCursor();
  }
  pc::DosClose(handle);
  return result;
}

}  // namespace shell
