// Course files as containers: 512-byte records holding an allocation
// table, a directory of named 16-byte entries and chains of records read
// and written as byte streams.
#pragma once

#include <array>
#include <string_view>

namespace shell {

// A blank-padded file name of at most 80 characters.
using FileName80 = std::array<char, 80>;

// When the name holds no '.', appends '.' after its last non-blank
// character (unless the extension begins with '.') and the 4 characters of
// the extension; whatever does not fit in 80 characters is left off.
void AddDefaultExtension(FileName80& name, std::string_view extension);

}  // namespace shell
