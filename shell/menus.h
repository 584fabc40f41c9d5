// Menus and multiple-choice answers: the options of a frame's choice
// fields, shuffled, highlighted and chosen with the keys and the mouse; the
// chosen text becomes the frame's answer.
#pragma once

#include <cstdint>

#include "course_slot.h"

namespace shell {

// Runs the whole choice on the current frame of the lesson slot; the answer
// is the 80-character answer text; the slot's field control then holds the
// exit key and the answer's length.
void ChoiceAnswer(CourseSlot& slot, Text80& answer, std::uint16_t& seed);

}  // namespace shell
