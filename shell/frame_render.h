// Frame rendering: a loaded frame's text plane, written in the markup of the
// start-up file's name list, becomes a screen and a list of markers (input
// fields, text areas, output places, box corners, input slots) that later
// screens find and print into.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "course_slot.h"
#include "frame_loader.h"
#include "frame_markers.h"
#include "markup_state.h"

namespace shell {

// Loads (unless already loaded), parses, displays and runs the slot's current frame.
void ShowFrame(CourseSlot& slot);

// GotoFrame (course_slot.h), then ShowFrame of the first slot when `show`
// is 1 or more.
void GotoFrame(CourseSlot& slot, const EntryName& section, int n, int show);

// The line loop of ShowFrame: fills the marker list and writes the rows.
void ParseFrameMarkup(MarkupState& state);

// Draws every box whose four corners are markers of the kind.
void DrawBoxes(CourseSlot& slot, std::uint8_t kind);

// Writes a composed 80 x 24 text image with its colour plane through the
// window layer in one operation, passing over blank runs.
void WriteFrameImage(const ColourPlane& colours, const std::uint8_t* image, std::uint16_t foreground,
                     std::uint16_t background);

// One row of the frame, without compose.
void WriteFrameRow(CourseSlot& slot, int row, const std::array<std::uint8_t, 80>& output,
                   const std::array<std::uint8_t, 80>& switchMarks);
// A character through the attribute-switch characters of the start-up settings.
void WriteSwitchedChar(CourseSlot& slot, std::uint8_t character);

}  // namespace shell
