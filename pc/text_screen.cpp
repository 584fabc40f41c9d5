/*
 * Copies the shown text page and cursor out of the emulated machine into a plain value, and
 * formats such a value as a UTF-8 dump. FormatScreenDump only supplies the buffer;
 * FormatScreenDumpInto does the work without allocating.
 */
#include "text_screen.h"

#include "bios_data.h"
#include "cp866.h"
#include "machine.h"

namespace pc {

TextScreen ReadShownScreen(Machine& m) {
  TextScreen s;
  std::uint8_t mode = m.ReadByte(kBiosDataSeg, bda::kVideoMode);
  s.graphics = !(mode <= 3 || mode == 7);
  // These blanks remain in graphics modes and right of column 40 in modes 0 and 1.
  s.chars.fill(' ');
  s.attrs.fill(0x07);
  if (s.graphics) return s;
  s.columns = mode <= 1 ? 40 : 80;
  VideoAdapter& v = m.video();
  std::uint16_t start = v.startAddress();
  for (int row = 0; row < TextScreen::kRows; ++row)
    for (int col = 0; col < s.columns; ++col) {
      // Memory rows are s.columns cells apart, but the arrays keep a stride of 80 in every mode.
      std::uint16_t at = std::uint16_t((start + row * s.columns + col) * 2);
      s.chars[row * TextScreen::kColumns + col] = v.memory().InterleavedByte(at);
      s.attrs[row * TextScreen::kColumns + col] = v.memory().InterleavedByte(std::uint16_t(at + 1));
    }
  s.cursorStart = v.crtc(kCrtcCursorStart);
  s.cursorEnd = v.crtc(kCrtcCursorEnd);
  // The cursor address counts from the start of memory, not of the page: start 80 and cursor 165
  // give 85, row 1, column 5.
  int offset = int(v.cursorAddress()) - int(start);
  s.cursorRow = offset / s.columns;
  s.cursorColumn = offset % s.columns;
  // Bit 5 switches the cursor off, and so does a start line past the end line.
  bool off = (s.cursorStart & 0x20) || (s.cursorStart & 0x1F) > (s.cursorEnd & 0x1F);
  s.cursorVisible = !off && offset >= 0 && s.cursorRow < TextScreen::kRows;
  return s;
}

std::size_t FormatScreenDumpInto(char* out, std::size_t size, const TextScreen& screen, const char* title) {
  static const char kHex[] = "0123456789ABCDEF";
  // Cut at 200 bytes, the title and its newline fit the 256 bytes reserved for them.
  std::size_t titleLength = 0;
  while (title[titleLength] && titleLength < 200) ++titleLength;
  // This one check covers every write below, as a character takes at most three bytes.
  if (size < kScreenDumpMaxBytes) return 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < titleLength; ++i) out[n++] = title[i];
  out[n++] = '\n';
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      char32_t c = cp866::GlyphToUnicode(screen.chars[row * TextScreen::kColumns + col]);
      if (c < 0x80) {
        out[n++] = char(c);
      } else if (c < 0x800) {
        out[n++] = char(0xC0 | (c >> 6));
        out[n++] = char(0x80 | (c & 0x3F));
      } else {
        out[n++] = char(0xE0 | (c >> 12));
        out[n++] = char(0x80 | ((c >> 6) & 0x3F));
        out[n++] = char(0x80 | (c & 0x3F));
      }
    }
    out[n++] = '\n';
  }
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      std::uint8_t a = screen.attrs[row * TextScreen::kColumns + col];
      out[n++] = kHex[a >> 4];
      out[n++] = kHex[a & 15];
    }
    out[n++] = '\n';
  }
  return n;
}

std::string FormatScreenDump(const TextScreen& screen, const std::string& title) {
  std::string out(kScreenDumpMaxBytes, '\0');
  out.resize(FormatScreenDumpInto(out.data(), out.size(), screen, title.c_str()));
  return out;
}

}  // namespace pc
