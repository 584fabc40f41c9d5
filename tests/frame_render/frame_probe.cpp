// Starts like verant (start-up file, course slots), shows one frame of the
// first course file and waits for a key, so a headless run can read the
// screen. PROBE_SECTION and PROBE_FRAME name the frames; the markers the
// frame left go to the file PROBE_MARKERS, one a line:
// "kind number row column length third fourth" (the number of an input
// slot as a decimal, of other kinds as its character). PROBE_SLOTS names a
// file for the slots: "slots COUNT", then per slot "slot I FRAME PAGE
// COUNT |SECTION|START|SYSTEM|".
#include <cstdlib>
#include <fstream>
#include <string>

#include "course_slot.h"
#include "entry.h"
#include "field_editor.h"
#include "frame_render.h"
#include "pc/machine.h"

namespace {

shell::EntryName Name8(const char* text) {
  shell::EntryName name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; text != nullptr && text[i] != 0 && i < name.size(); ++i) name[i] = text[i];
  return name;
}

void WriteMarkers(const shell::CourseSlot& slot, const char* path) {
  if (path == nullptr) return;
  std::ofstream out(path);
  for (const shell::Marker& m : slot.markers) {
    if (m.row < 0) continue;
    std::string number = m.kind == 'S' ? std::to_string(m.number) : std::string(1, char(m.number));
    out << char(m.kind) << ' ' << number << ' ' << m.row << ' ' << m.column << ' ' << m.length << ' '
        << char(m.third) << ' ' << char(m.fourth) << '\n';
  }
}

std::string Text8(const shell::EntryName& name) { return std::string(name.data(), name.size()); }

void WriteSlots(const shell::SlotTable& table, const char* path) {
  if (path == nullptr) return;
  std::ofstream out(path);
  out << "slots " << table.count << '\n';
  for (std::size_t i = 0; i < table.slots.size(); ++i) {
    const shell::CourseSlot* slot = table.slots[i];
    if (slot == nullptr) continue;
    out << "slot " << i + 1 << ' ' << slot->currentFrame << ' ' << slot->videoPage << ' ' << slot->slotCount
        << " |" << Text8(slot->sectionName) << '|' << Text8(slot->startSection) << '|'
        << Text8(slot->systemSection) << "|\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  pc::Boot(argc, argv);
  shell::ShellGlobals& shell = shell::TheShell();
  shell::ShellStartup(shell::kModuleName, shell.slotTable, shell.slotTable.count);
  WriteSlots(shell.slotTable, std::getenv("PROBE_SLOTS"));
  shell::CourseSlot& first = *shell.slotTable.slots[0];
  // PROBE_FRAME: one frame number, or several separated by commas, shown in turn.
  const char* frames = std::getenv("PROBE_FRAME");
  std::string list = frames != nullptr ? frames : "1";
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    shell::GotoFrame(first, Name8(std::getenv("PROBE_SECTION")),
                     std::atoi(list.substr(at, comma - at).c_str()), 1);
    at = comma + 1;
  }
  WriteMarkers(first, std::getenv("PROBE_MARKERS"));
  shell::WaitKey();
  shell::ExitProgram(0);
}
