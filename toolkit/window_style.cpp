// Window styles and their screen facts.
#include "window_style.h"

#include "kernel.h"
#include "mouse.h"

namespace toolkit {

// Fills a style's screen facts from the current video mode, so a mode change calls for another
// run: text cells count as 8 x 8, graphics cells take the font's glyph size.
void InitScreenInfo(WindowStyle& style) {
  VideoInfo info;
  GetVideoInfo(info);
  style.textModeFlag = info.textModeFlag;
  if (info.textModeFlag) {
    style.cellWidth = 8;
    style.cellHeight = 8;
  } else {
    FontDescriptor font;
    GetFont(font);
    style.cellWidth = font.glyphWidth;
    style.cellHeight = font.glyphHeight;
  }
  style.textRows = info.textRows;
  style.textColumns = info.textColumns;
  std::uint16_t buttons = 0;
  style.mousePresent = MouseReset(buttons);
}

}  // namespace toolkit
