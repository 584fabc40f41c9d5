// The file selector.
//
// Not built yet: nothing can be chosen, as after Esc.
#include "toolkit/file_selector.h"

namespace toolkit {

int FileSelector(const WindowStyle& /*style*/, char* /*pathAndMask*/, char* fullName, int /*rows*/,
                 int /*columns*/, int /*row*/, int /*column*/, std::uint16_t /*flags*/) {
  fullName[0] = 0;
  return -2;
}

}  // namespace toolkit
