// Starting programs from frames: the command list of a command frame, each
// program started with the pointer block published to it, and the exit
// code and termination type it ends with.
#pragma once

#include <cstdint>
#include <string>

#include "course_slot.h"

namespace shell {

// Runs the command list of the slot's current frame: commands separated by
// ';', '&' ones start a program with one argument, the others go to the
// command interpreter.
void RunFrameCommands(CourseSlot& slot);

// Publishes the slot's pointer block, starts the program with the one
// argument, waits for its end and withdraws the block; what the child left
// in the data the block points to is the slot's from then on.
void RunChildProgram(CourseSlot& slot, const std::string& programName, const std::string& argument,
                     int& exitCode, int& terminationType);

// Starts the program (a DOS name, CP866) with the argument vector (name,
// argument) and waits for it; a start that fails gives exit code 255 and
// termination type -1.
void SpawnAndWait(const std::string& programName, const std::string& argument, int& exitCode,
                  int& terminationType);

// The mailbox at 0000:04F6: the magic 55AAh and the block's address, or zeros.
void SetMailbox(std::uint16_t offset, std::uint16_t segment);
void ClearMailbox();

}  // namespace shell
