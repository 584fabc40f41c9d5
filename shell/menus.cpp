// Menus and multiple-choice answers.
//
// Not built yet: the lesson driver takes a typed answer on every frame, a
// frame with choice fields included.
#include "menus.h"

namespace shell {

void ChoiceAnswer(CourseSlot& /*slot*/, Text80& /*answer*/, std::uint16_t& /*seed*/) {}

}  // namespace shell
