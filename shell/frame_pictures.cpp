// Frame pictures and video modes.
//
// Not built yet: frames keep the text mode and show no picture. Each step
// keeps its place in the order of showing a frame and does nothing.
#include "frame_pictures.h"

namespace shell {

void SetFrameVideoMode(CourseSlot& /*slot*/, const FrameHeader& /*header*/) {}

// The picture bytes stay in the file; the loader keeps their position.
void ShowPicture(const FrameHeader& /*header*/, RecordBuffer& /*stream*/, CourseSlot& /*slot*/) {}

void RevealPicture(CourseSlot& /*slot*/, const FrameHeader& /*header*/) {}

}  // namespace shell
