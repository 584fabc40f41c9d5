// DOS paths on the host: drive letters name host folders, '\' separates,
// names are found case-insensitively, and a path never leaves its drive.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// The host folder of a drive letter: PC_DRIVE_<letter> when set, else the
// current folder. `letter` may be either case.
std::string DriveFolder(char letter);

// The number of drives DOS reports: C: and those up to the last letter that
// a PC_DRIVE_<letter> setting names.
int LogicalDriveCount();

// The host path of a DOS path given in CP866 bytes ("b:\kin1_3.dat",
// "COURSE.VRX", "..\X"). Each existing component is matched without regard
// to case; a missing one keeps its spelling, so new files can be created.
// '.' and '..' are resolved, and '..' at the drive's root stays there.
// A name that holds a NUL or another control character, or that leads
// through a symbolic link out of the drive's folder (or through a link
// that leads nowhere), gives an empty path: such a file cannot be opened
// or created. Links that stay inside the folder are followed.
std::string HostPath(std::string_view dosPath);

// Upper-cases one CP866 byte the way DOS compares file names
// (Latin a-z and the Cyrillic small letters).
unsigned char DosUpper(unsigned char byte);

}  // namespace pc
