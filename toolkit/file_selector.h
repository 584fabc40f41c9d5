// The file selector: a list menu of the drives, the directories and the
// files that match a mask, page by page, in which the student may change
// drive and directory and choose a file. It leaves the current drive and
// directories as it found them, whatever way it ends.
#pragma once

#include <cstdint>

#include "toolkit/window_style.h"

namespace toolkit {

// Selector flags.
constexpr std::uint16_t kSelectorWriteBackMask = 0x0001;
constexpr std::uint16_t kSelectorStayInDirectory = 0x0002;
constexpr std::uint16_t kSelectorClear = 0x0008;
constexpr std::uint16_t kSelectorSaveBackground = 0x2000;
constexpr std::uint16_t kSelectorAcross = 0x4000;

// `pathAndMask` (zero-terminated, at most 80 characters, capitalised in
// place): a drive, a directory and a name with wildcards, each part may be
// missing. `fullName` (81 bytes) receives drive, directory and the chosen
// file's name, empty when nothing was chosen. Returns the item index of the
// chosen file, -1 without memory for the item grid, -2 after Esc.
int FileSelector(const WindowStyle& style, char* pathAndMask, char* fullName, int rows, int columns, int row,
                 int column, std::uint16_t flags);

}  // namespace toolkit
