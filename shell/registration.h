// Registration before every lesson: the section to study, its password,
// the frame to start at, surname and group; the scrambled form of stored
// passwords and their check; the list of the course file's sections; the
// screen that changes the course file's own password.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "container.h"
#include "course_slot.h"
#include "saved_state.h"
#include "statistics.h"

namespace shell {

// A password: 8 bytes, blank-padded; 8 blanks = none.
using Password = std::array<std::uint8_t, 8>;

// The 8-bit scrambling constant of stored passwords: the setting
// VERANT_PASSWORD_KEY (decimal or 0x-hex, 0 to 255), default 75. The course
// builder scrambles with the same setting.
std::uint8_t PasswordKey();
// The setting's key; false when it is set to anything but such a number
// (the key is then the default).
bool ReadPasswordKey(std::uint8_t& key);

// The statistics password, clear and blank-padded: the setting
// VERANT_STAT_PASSWORD (1 to 8 characters, not all blank), default
// "TMM-STAT". False when the setting holds anything else (the value is
// then the default).
bool ReadStatisticsPassword(Password& clear);
// The statistics password in its stored, scrambled form.
Password StatisticsPassword();

// Mode 1: every byte decreased by the constant, then the 8 bytes reversed;
// mode 2: the reversal only.
void ScramblePassword(Password& password, int mode);
// Mode 1: the 8 bytes reversed, then every byte increased by the constant;
// mode 2: the reversal only.
void UnscramblePassword(Password& password, int mode);
// The position of the last non-blank character, 0 for 8 blanks.
int PasswordLength(const Password& password);

// Reads keys without echo and compares them with the unscrambled stored
// password, accepting after its last character (no Enter); `tries`
// attempts. A stored password of 8 blanks matches at once.
bool MatchPasswordKeys(const Password& stored, int tries);

// True when there is no password or it was typed correctly; prints the
// system frame's text areas H<prompt> and, on failure, H<error>.
bool CheckPassword(CourseSlot& slot, const Password& stored, std::uint8_t promptLetter,
                   std::uint8_t errorLetter);

// How registration ended.
enum class Registration {
  kLesson,         // a lesson is to run
  kDeclined,       // wrong password: the run state is unchanged
  kEnded,          // F8 or Esc: run state 5
  kResumeRefused,  // a resumed run whose section password was not given: run state 5,
                   // the saved-state record is to stay as it is
};

// The registration dialogue on system frame 14 (13 in mode 0). The
// start-section flag is dropped when its section or frame does not exist.
Registration RegistrationDialog(CourseSlot& slot, int mode, bool& startSectionFlag);

// The saved state held in the slot's saved-state buffer (allocated when absent).
SavedStateRecord& SavedStateOf(CourseSlot& slot);

// Looks the section up in the slot's course file and reads its header into
// the slot's section-header buffer; the slot's current section becomes it.
// False when it is not there (or its header cannot be read).
bool LoadSectionHeader(CourseSlot& slot, const EntryName& section);

// The section header's fields.
Password SectionPassword(const RecordBuffer& header);
std::int16_t SectionWord(const RecordBuffer& header, int offset);

// One line of the list of sections: a blank, the name, a blank, the
// creation date DD/MM/YY, a blank and the count word right-aligned in 4.
using WorksItem = std::array<char, 23>;
// The items of every entry in use except the statistics section, sorted.
std::vector<WorksItem> WorksListItems(ContainerState& container);
// Entries in use, the statistics section included.
int CountEntriesInUse(ContainerState& container);

// WorksList end codes: 1 a section chosen, 2 no sections, 3 F3 (statistics), 4 Esc or F4.
constexpr int kWorksChosen = 1;
constexpr int kWorksNone = 2;
constexpr int kWorksStatistics = 3;
constexpr int kWorksLeft = 4;

// The list of sections on the given system frame. `name` is the chosen
// section (blank when none); `extra` is the hot letter's position (0 none).
void WorksList(CourseSlot& slot, int systemFrame, int& position, int& endCode, int& extra, EntryName& name);

// The course password screen (system frame 125).
void ChangePassword(CourseSlot& slot);

// The system frame's screens: show system frame n of the first slot.
void ShowSystemFrame(CourseSlot& slot, int n);

}  // namespace shell
