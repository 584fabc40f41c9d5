// The file selector: a list menu of the drives, the directories and the
// files that match a mask, from which the student chooses a file.
#pragma once

#include <cstdint>

#include "toolkit/window_style.h"

namespace toolkit {

// Returns the item index of the chosen file, -1 without memory for the item
// grid, -2 after Esc; `fullName` is empty when nothing was chosen.
int FileSelector(const WindowStyle& style, char* pathAndMask, char* fullName, int rows, int columns, int row,
                 int column, std::uint16_t flags);

}  // namespace toolkit
