#include "text_screen.h"

#include "bios_data.h"
#include "cp866.h"
#include "machine.h"

namespace pc {

TextScreen ReadShownScreen(Machine& m) {
  TextScreen s;
  std::uint8_t mode = m.ReadByte(kBiosDataSeg, bda::kVideoMode);
  s.graphics = !(mode <= 3 || mode == 7);
  s.chars.fill(' ');
  s.attrs.fill(0x07);
  if (s.graphics) return s;
  s.columns = mode <= 1 ? 40 : 80;
  std::uint16_t seg = mode == 7 ? 0xB000 : 0xB800;
  VideoAdapter& v = m.video();
  std::uint16_t start = v.startAddress();
  for (int row = 0; row < TextScreen::kRows; ++row)
    for (int col = 0; col < s.columns; ++col) {
      std::uint16_t at = std::uint16_t((start + row * s.columns + col) * 2);
      s.chars[row * TextScreen::kColumns + col] = m.ReadByte(seg, at);
      s.attrs[row * TextScreen::kColumns + col] = m.ReadByte(seg, std::uint16_t(at + 1));
    }
  s.cursorStart = v.crtc(kCrtcCursorStart);
  s.cursorEnd = v.crtc(kCrtcCursorEnd);
  int offset = int(v.cursorAddress()) - int(start);
  s.cursorRow = offset / s.columns;
  s.cursorColumn = offset % s.columns;
  bool off = (s.cursorStart & 0x20) || (s.cursorStart & 0x1F) > (s.cursorEnd & 0x1F);
  s.cursorVisible = !off && offset >= 0 && s.cursorRow < TextScreen::kRows;
  return s;
}

std::string FormatScreenDump(const TextScreen& screen, const std::string& title) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = title + "\n";
  for (int row = 0; row < TextScreen::kRows; ++row) {
    std::string_view line(reinterpret_cast<const char*>(&screen.chars[row * TextScreen::kColumns]),
                          TextScreen::kColumns);
    out += cp866::GlyphsToUtf8(line);
    out += '\n';
  }
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      std::uint8_t a = screen.attrs[row * TextScreen::kColumns + col];
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace pc
