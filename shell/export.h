// The export of the statistics section as three dBASE III files: <name>.DB1
// (students), <name>.DB2 (lessons) and <name>.DB3 (trace entries), their
// field layouts read from system frame 77 and every text from frame 74.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "course_slot.h"
#include "text80.h"

namespace shell {

// One field of a table as frame 77 gives it.
struct FieldLayout {
  std::array<char, 10> name{};  // zero-filled
  char type = 'C';
  int length = 0;
  int decimals = 0;
};
using TableLayout = std::vector<FieldLayout>;  // in the order of the file's header

// The field widths of the three tables' records, in record order.
const std::vector<int>& ExportFieldWidths(int table);  // table 0, 1, 2

// Reads the three tables from the 24 lines of a layout frame's text plane:
// one field a line (name, ',', type letter, ',', length), '*' ending a
// table, a blank line (79 characters) ending the layout, line 24 ending
// the current table. A table's fields stand in the reverse order of their
// lines. False when the layout does not give the three tables with the
// record widths above, a length of 1 to 255, a type C, D or N and a name
// of 1 to 10 characters.
bool ReadExportLayout(const TextPlane& plane, std::array<TableLayout, 3>& tables);

// The 32 bytes of the header, the descriptors and the end byte 0Dh.
std::string DbfHeader(const TableLayout& fields, std::uint32_t records);

// From the first '.' of the name's last path component on, every character
// becomes a blank.
void StripExtension(Text80& name);

// The whole export from the statistics list, on the lesson slot; the system
// slot supplies frames 74 and 77.
void ExportStatistics(CourseSlot& slot);

}  // namespace shell
