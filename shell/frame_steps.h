// The steps of showing a frame that live in their own units: the markup
// commands, the frame script, the frame's video mode and picture. The
// renderer and the frame loader call them at their places.
#pragma once

#include <cstdint>

#include "course_slot.h"
#include "toolkit/windows.h"

namespace shell {

struct MarkupState;

// A command token of the markup: the token is in the state's token buffer,
// the footprint set. Handles the command-list and script markers, expands
// the command and copies its result (or the token, when it does not apply)
// to the output.
void FrameCommand(MarkupState& state, int command);

// The frame script from the 1-based text-plane position; false after a
// script error.
bool RunFrameScript(CourseSlot& slot, const TextPlane& plane, std::uint16_t& position);

// The video mode of a frame, before anything is drawn.
void SetFrameVideoMode(CourseSlot& slot, const FrameHeader& header);

// Decodes the picture from the stream, positioned at its first byte.
void ShowPicture(const FrameHeader& header, RecordBuffer& stream, CourseSlot& slot);

// Reveals the frame's picture at the end of the frame.
void RevealPicture(CourseSlot& slot, const FrameHeader& header);

}  // namespace shell

namespace toolkit {

// The file selector: a list menu of drives, directories and the files that
// match the mask. Returns the item index of the chosen file, -1 without
// memory for the item grid, -2 after Esc; `fullName` is empty when nothing
// was chosen.
int FileSelector(const WindowStyle& style, char* pathAndMask, char* fullName, int rows, int columns, int row,
                 int column, std::uint16_t flags);

// The page drawn on, and all pages (shown, drawn, read) at once; 1 for a
// page the mode does not have.
int SetDrawPage(std::uint8_t page);
int SetAllPages(std::uint8_t page);

}  // namespace toolkit
