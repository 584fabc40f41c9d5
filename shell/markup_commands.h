// Markup commands: the tokens of a frame that are not fields. Each command
// word takes its number from its position in the start-up file's name list
// ('#' tokens are statements, '+' tokens open the text viewer); a command
// prints a value in place of its token, switches the rendering of the rest
// of the frame, or changes the lesson's counters, option bits, variables
// and the slot state that the lesson driver reads after the frame.
#pragma once

#include <cstdint>

#include "course_slot.h"
#include "markup_state.h"
#include "utilities.h"

namespace shell {

// Command numbers with an effect of their own.
constexpr int kCommandListMarker = 3;
constexpr int kCommandStatement = 22;
constexpr int kCommandScriptMarker = 26;
constexpr int kCommandTextViewer = 43;

// A command token of the markup: the token is in the state's token buffer,
// the footprint set. Handles the command-list and script markers, expands
// the command and copies its result (or the token, when it does not apply)
// to the output.
void FrameCommand(MarkupState& state, int command);

// The lesson slot: the last course slot, whose saved-state record holds the
// lesson's registration and counters (the slot itself without a table).
CourseSlot& LessonSlot(CourseSlot& slot);

// Performs command `command` on the token text. `footprint` is, on entry,
// the number of source characters of the token, markers included; on return
// the number of characters of `text` to print, 0 when the command does not
// apply (the token then stays as written).
void ExpandFrameCommand(CourseSlot& slot, MarkupState& markup, int command, Text80& text, int& footprint);

// The statement of a '#' token over the lesson slot's variables. `error`
// holds the print precision on entry; on return 0 (no error), a position in
// the text (a syntax error there) or a negative error number (no position).
// `frame` is -1 (no jump), 0 (a false condition) or a jump target from 1 to
// 128, whose section name then stands in the text's first 8 characters.
// `condition` tells that the statement began with a condition keyword.
bool EvalMarkupStatement(CourseSlot& lessonSlot, Text80& text, int& error, int& frame, bool& condition);

// The jump part of a statement, from the 1-based `index` just after "->":
// a section name (the lesson slot's current section when none is given),
// blanks or commas, and the frame expression, whose value is limited to 1
// to 128. Errors as EvalMarkupStatement reports them.
bool ParseJumpTarget(CourseSlot& lessonSlot, Text80& text, int index, int& error, int& frame);

// The mark of a lesson: with option bit 1 the absolute value of variable C
// cut to an integer, at most 250; otherwise from the share of right answers.
std::uint8_t LessonMark(std::uint8_t optionBits, float c, int questions, int rightAnswers);
}  // namespace shell
