// The text viewer.
//
// Not built yet: a file named by the markup is not shown and the frame goes
// on as it stands.
#include "text_viewer.h"

namespace shell {

std::int16_t ViewTextFile(CourseSlot& /*slot*/, char /*mode*/, int /*viewerFrame*/,
                          const Text80& /*fileName*/, std::uint16_t /*key*/) {
  return 0;
}

}  // namespace shell
