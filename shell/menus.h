// Menus and multiple-choice answers: the options of a frame's choice
// fields, shuffled, highlighted and chosen with the keys and the mouse; the
// chosen option's text becomes the frame's answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "course_slot.h"

namespace shell {

// Runs the whole choice on the current frame of the lesson slot; the answer
// is the 80-character answer text; the slot's field control then holds the
// exit key (-1 when nothing could be shown) and the answer's length.
void ChoiceAnswer(CourseSlot& slot, Text80& answer, std::uint16_t& seed);

// Gives the options a random order: the output fields of the options take
// each other's numbers.
void ShuffleOptions(CourseSlot& slot, std::uint16_t& seed);

// One alternative of a menu text: its text before the '&' and the hot
// characters after it (at most 8).
struct ChoiceItemText {
  std::string text;
  std::string hot;
};

// The alternatives of a menu text (separated by '$'; the last one without
// its trailing blanks); none for a blank text. `widest` is the longest text.
std::vector<ChoiceItemText> ParseMenu(std::string_view menuText, int& widest);

}  // namespace shell
