// Frame loading: going to a frame of a section in the first slot (its
// section header read when the section changes) and loading the frame the
// slot points at from the frame stream into the slot's buffers: header,
// branch table, text and colour planes and the picture.
#pragma once

#include <optional>
#include <vector>

#include "course_slot.h"

namespace shell {

// Goes to frame n of the named section in the first slot without showing
// it (the form that also shows it is in frame_render.h); a missing section
// ends with exit 100, a missing frame (and any n outside 1 to 128) with
// exit 101.
void GotoFrame(CourseSlot& slot, const EntryName& section, int n);

// Loads the header, branch table, planes and (unless suppressed) the picture
// of the frame whose first block is current.
void LoadFrame(CourseSlot& slot);

// The text plane and the colour plane from the stream at the restart position.
void DecodeFramePlanes(TextPlane& plane, RecordBuffer& stream, CourseSlot& slot);

// What a slot holds of its current frame: the section header and its name,
// the frame's header, branch table, planes, markers and place in the
// stream. A screen that shows system frames in the slot that also holds the
// lesson (one course file) keeps the lesson's frame with this and puts it
// back when it ends, so the lesson goes on with its own frame.
class KeptSlotFrame {
 public:
  explicit KeptSlotFrame(CourseSlot& slot);
  ~KeptSlotFrame();
  KeptSlotFrame(const KeptSlotFrame&) = delete;
  KeptSlotFrame& operator=(const KeptSlotFrame&) = delete;

 private:
  CourseSlot& slot_;
  EntryName sectionName_;
  std::optional<RecordBuffer> sectionHeader_;
  std::uint16_t sectionHeaderState_;
  FrameHeader header_;
  std::optional<PackedBranchTable> branchTable_;
  std::optional<TextPlane> textPlane_;
  std::optional<ColourPlane> colourPlane_;
  std::vector<Marker> markers_;
  std::int16_t frameBlock_;
  std::uint16_t restartPosition_;
  std::uint16_t currentFrame_;
  std::int16_t loadingBlock_;
  std::uint8_t calculatorKind_;
  EntryName pendingSection_;
  std::uint16_t pendingFrame_;
};

}  // namespace shell
