// Programs started by a program on the stand-in: host programs found by
// their DOS names, started as child processes in the host folder of the
// current drive and directory, and waited for. The child inherits the
// first megabyte (a shared mapping named to it by PC_SHARED_MEMORY), so a
// child built on pc/ reads and writes the parent's memory in place; the
// screen and keyboard are the child's while it runs.
//
// The inter-application area's mailbox lives here too: three words at
// 0000:04F6 that tell a child where its parent published a block of far
// pointers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine.h"

namespace pc {

// The environment variable that names the parent's first megabyte to a child.
constexpr char kSharedMemoryVariable[] = "PC_SHARED_MEMORY";

// How a child ended, as DOS reports it: the exit code and the termination
// type (0 a normal end, 1 Ctrl-C, 2 any other fault); a program that could
// not be started gives exit code 255 and type -1.
struct ChildStatus {
  int exitCode = 255;
  int terminationType = -1;
};

// The host program of a DOS program name (CP866 bytes), "" when there is
// none. A name with a drive or folder part ('\', '/' or "X:") is mapped
// through the drive folders; a bare name is looked for in the current drive
// and directory, then in each folder of the host's PATH (separated by ':',
// taken whole) in order. Names are matched without regard to case, and a
// name ending in .EXE or .COM also finds the host program of the bare name.
std::string FindHostProgram(Machine& m, std::string_view dosName);

// Starts the host program with exactly these arguments after its own name
// (none of them goes through a shell), in the host folder of the current
// drive and directory, and waits for its end.
ChildStatus RunHostProgram(Machine& m, const std::string& hostPath,
                           const std::vector<std::string>& arguments);

// Hands a command line (CP866 bytes) to the host's command interpreter: the
// program COMSPEC names when it is set, else /bin/sh, with "-c"; waits for it.
ChildStatus RunCommandInterpreter(Machine& m, std::string_view command);

// The mailbox words at 0000:04F6, 0000:04F8 and 0000:04FA.
constexpr std::uint16_t kMailboxMagic = 0x55AA;
void SetMailbox(Machine& m, std::uint16_t offset, std::uint16_t segment);
void ClearMailbox(Machine& m);
// For a child: the far pointer its parent published, or 0000:0000.
FarPtr GetMailbox(Machine& m);

// For a child: when the environment names a parent's first megabyte, takes
// it as this machine's memory (true); false without one, or with `error`
// set when it cannot be taken.
bool AttachParentMemory(Machine& m, std::string& error);

}  // namespace pc
