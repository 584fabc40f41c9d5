// The markers of a shown frame: every screen that writes into a frame (the
// lesson, registration, the frame script) finds its places through them:
// text areas shown, values printed between markers, fields cleared.
#pragma once

#include <cstdint>

#include "course_slot.h"

namespace shell {

// The frame colours: the attribute in force of header byte 7.
void SetFrameColours(const CourseSlot& slot);

void ClearMarkers(CourseSlot& slot);
// Retires a marker: row -1, kind and number blanked, so it is found no more.
void RetireMarker(Marker& marker);

// Finds the marker of the kind and number ('S': the n-th input slot,
// 0 = the first; other kinds: the number character, 0 = any). Position is
// row * 80 + column + 1, plus 4 for kinds other than 'S'.
bool FindMarker(CourseSlot& slot, std::uint8_t kind, std::uint8_t number, Marker*& marker, int& position);
void GotoMarker(CourseSlot& slot, std::uint8_t kind, std::uint8_t number);
void PrintMarkerArea(CourseSlot& slot, std::uint8_t number);
void PrintBetweenMarkers(CourseSlot& slot, std::uint8_t outputNumber, int columnOffset, int width,
                         std::uint8_t kind, std::uint8_t number, int segment);
void ClearField(CourseSlot& slot, std::uint8_t kind, std::uint8_t number);

// An 8-character name without its trailing blanks, on the console.
void WriteName8(const EntryName& name);
// A non-negative 16-bit integer in decimal, on the console.
void WriteDecimal(std::uint16_t value);

}  // namespace shell
