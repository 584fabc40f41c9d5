// What the shell's list screens share: fixed-size records in one block with
// a sort, a paged scrolling list over them with hot letters and end keys,
// a window over the rectangle of a frame marked by '$', and mouse
// movements and buttons turned into keys.
#pragma once

#include <cstdint>

#include "toolkit/menu.h"
#include "toolkit/window.h"

namespace shell {

// Records of recordSize bytes, record i at i x recordSize. The block's size
// stays below 64 KB: a larger one is refused (null), as one without memory.
struct RecordArray {
  std::uint8_t* records = nullptr;
};
void AllocateRecordArray(std::uint16_t count, std::uint16_t recordSize, RecordArray& array);
void FreeRecordArray(RecordArray& array);
void PutRecord(std::uint16_t recordSize, int index, RecordArray& array, const std::uint8_t* source);
void GetRecord(std::uint16_t recordSize, int index, const RecordArray& array, std::uint8_t* destination);
// Ascending by the code page 866 bytes, each record ending at a NUL or
// after recordSize bytes.
void SortRecords(std::uint16_t recordSize, int count, RecordArray& array);

// Points the texts of consecutive items at consecutive records from `first`;
// the index of the last item filled, -1 when none. The items after it show
// nothing.
int FillListPage(toolkit::MenuItem* items, const RecordArray& array, std::uint16_t recordSize, int count,
                 int first, int pageSize);

// Runs a paged list of the records in a window at (row, column) of `rows`
// x `columns` records until a hot letter or an end key: `selection` is the
// record current at the end, `keyIndex` the 1-based place of the end key in
// `keys` (0 after a hot letter, -1 without memory for the list), `hotIndex`
// the 1-based place of the hot letter in `hot` (0 after an end key). `hot`
// is zero-terminated (at most 20 letters), `keys` ends at a 0 word (at most 20).
void ScrollList(const toolkit::WindowStyle* style, const RecordArray& array, std::uint16_t recordSize,
                int count, int row, int column, int rows, int columns, const char* hot,
                const std::uint16_t* keys, int& selection, int& keyIndex, int& hotIndex);

// A window showing the rectangle of a 24 x 80 frame that three '$' mark:
// from the cell after the first, as wide as the cells between the first and
// the second, down to the row of the third. The window's contents begin at
// (row, column); the background is saved into the descriptor.
void OpenMarkedWindow(const std::uint8_t* textPlane, const std::uint8_t* colourPlane, int row, int column,
                      toolkit::WindowDescriptor& window);
void CloseMarkedWindow(toolkit::WindowDescriptor& window);

// Mouse keys: entries 0-7 the movements left, right, up, down, left-up,
// left-down, right-up, right-down; 8-10 the left, right and middle buttons.
using MouseKeyTable = std::uint16_t[11];
void ResetMousePoint();
std::uint16_t MouseToKey(std::uint16_t& key, const MouseKeyTable& table);

}  // namespace shell
