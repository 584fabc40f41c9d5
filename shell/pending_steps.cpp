// Steps of showing a frame whose units are not part of this build yet. Each
// keeps its place in the order of steps and does nothing; the unit that
// builds a step removes its definition here.
#include "frame_render.h"
#include "frame_steps.h"

namespace shell {

void SetFrameVideoMode(CourseSlot& /*slot*/, const FrameHeader& /*header*/) {}

// The picture bytes stay in the file; the loader keeps their position.
void ShowPicture(const FrameHeader& /*header*/, RecordBuffer& /*stream*/, CourseSlot& /*slot*/) {}

void RevealPicture(CourseSlot& /*slot*/, const FrameHeader& /*header*/) {}

}  // namespace shell

namespace toolkit {

// Without the file selector nothing can be chosen.
int FileSelector(const WindowStyle& /*style*/, char* /*pathAndMask*/, char* fullName, int /*rows*/, int /*columns*/,
                 int /*row*/, int /*column*/, std::uint16_t /*flags*/) {
  fullName[0] = 0;
  return -2;
}

// Frames use one video page until the kernel's pages are built.
int SetDrawPage(std::uint8_t /*page*/) { return 1; }
int SetAllPages(std::uint8_t /*page*/) { return 1; }

}  // namespace toolkit
