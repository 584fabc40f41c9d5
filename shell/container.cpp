#include "container.h"

#include <algorithm>

namespace shell {

void AddDefaultExtension(FileName80& name, std::string_view extension) {
  if (std::find(name.begin(), name.end(), '.') != name.end()) return;
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  std::array<char, 4> ext{' ', ' ', ' ', ' '};
  std::copy_n(extension.begin(), std::min<std::size_t>(4, extension.size()), ext.begin());
  if (ext[0] != '.' && end < name.size()) name[end++] = '.';
  for (char c : ext) {
    if (end < name.size()) name[end++] = c;
  }
}

}  // namespace shell
