// Starting programs from frames.
#include "starting_programs.h"

#include <cstring>

#include "cp866/cp866.h"
#include "pc/child_programs.h"
#include "pc/dos.h"
#include "toolkit/bios.h"
#include "toolkit/console.h"

namespace shell {

namespace {

constexpr int kCommandLength = 80;
constexpr std::uint16_t kFirstFreeHandle = 5, kLastFreeHandle = 20;

// Where a slot's pointer block and the data it points to lie in the
// stand-in's memory: a segment of its own per slot, the block first.
constexpr std::uint16_t kFirstBlockSegment = 0x2000;
constexpr std::uint16_t kBlockSegmentStep = 0x0200;  // 8 KB a slot
constexpr std::uint16_t kVariablesAt = 0x0020;
constexpr std::uint16_t kTextPlaneAt = 0x0100;
constexpr std::uint16_t kColourPlaneAt = kTextPlaneAt + kPlaneCells;
constexpr std::uint16_t kSavedStateAt = kColourPlaneAt + kPlaneCells;
constexpr std::uint16_t kProgramTextAt = kSavedStateAt + kRecordBytes;
constexpr std::uint16_t kOptionLettersAt = kProgramTextAt + sizeof(ProgramText);
static_assert(kOptionLettersAt + sizeof(OptionLetterTable) <= kBlockSegmentStep * 16);

std::uint16_t SlotIndex(const CourseSlot& slot) {
  if (!slot.slotTable) return 0;
  for (std::uint16_t i = 0; i < slot.slotTable->count && i < kMaxSlots; ++i)
    if (slot.slotTable->slots[i] == &slot) return i;
  return 0;
}

void PutBytes(std::uint16_t segment, std::uint16_t offset, const void* bytes, std::size_t count) {
  toolkit::Hardware().WriteBytes(segment, offset, static_cast<const std::uint8_t*>(bytes), count);
}

void GetBytes(std::uint16_t segment, std::uint16_t offset, void* bytes, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = toolkit::Hardware().ReadByte(segment, std::uint16_t(offset + i));
}

// The six far pointers, in the block's order.
void BuildPointerBlock(CourseSlot& slot) {
  slot.pointerBlockSegment = std::uint16_t(kFirstBlockSegment + SlotIndex(slot) * kBlockSegmentStep);
  const std::uint16_t offsets[] = {kVariablesAt,  kTextPlaneAt,   kColourPlaneAt,
                                   kSavedStateAt, kProgramTextAt, kOptionLettersAt};
  pc::Machine& m = toolkit::Hardware();
  for (std::uint16_t k = 0; k < 6; ++k) {
    m.WriteWord(slot.pointerBlockSegment, std::uint16_t(4 * k), offsets[k]);
    m.WriteWord(slot.pointerBlockSegment, std::uint16_t(4 * k + 2), slot.pointerBlockSegment);
  }
}

// The slot's data where the block points, for the child to read and change.
void PublishSlotData(CourseSlot& slot) {
  const std::uint16_t seg = slot.pointerBlockSegment;
  PutBytes(seg, kVariablesAt, slot.variables.data(), sizeof slot.variables);
  if (slot.textPlane) PutBytes(seg, kTextPlaneAt, slot.textPlane->data(), kPlaneCells);
  if (slot.colourPlane) PutBytes(seg, kColourPlaneAt, slot.colourPlane->data(), kPlaneCells);
  if (slot.savedState) PutBytes(seg, kSavedStateAt, slot.savedState->data(), kRecordBytes);
  if (slot.programText) PutBytes(seg, kProgramTextAt, slot.programText->data(), sizeof(ProgramText));
  if (slot.optionLetters)
    PutBytes(seg, kOptionLettersAt, slot.optionLetters->data(), sizeof(OptionLetterTable));
}

// What the child left there is what the shell holds from now on.
void TakeBackSlotData(CourseSlot& slot) {
  const std::uint16_t seg = slot.pointerBlockSegment;
  GetBytes(seg, kVariablesAt, slot.variables.data(), sizeof slot.variables);
  if (slot.textPlane) GetBytes(seg, kTextPlaneAt, slot.textPlane->data(), kPlaneCells);
  if (slot.colourPlane) GetBytes(seg, kColourPlaneAt, slot.colourPlane->data(), kPlaneCells);
  if (slot.savedState) GetBytes(seg, kSavedStateAt, slot.savedState->data(), kRecordBytes);
  if (slot.programText) GetBytes(seg, kProgramTextAt, slot.programText->data(), sizeof(ProgramText));
  if (slot.optionLetters)
    GetBytes(seg, kOptionLettersAt, slot.optionLetters->data(), sizeof(OptionLetterTable));
}

// The lowest DOS handle from 5 to 20 that is not open, 0 when all are.
std::uint16_t LowestFreeHandle() {
  std::uint16_t free = 0;
  for (std::uint16_t h = kLastFreeHandle; h >= kFirstFreeHandle; --h)
    if (!toolkit::IsHandleOpen(h)) free = h;
  return free;
}

// A zero-ended text of a command buffer, from `from` up to a blank, a zero
// byte or position `end`; `from` moves to where it stopped.
std::string Word(const std::array<std::uint8_t, kCommandLength + 1>& buffer, std::size_t& from,
                 std::size_t end) {
  std::string word;
  while (from < end && buffer[from] != 0 && buffer[from] != ' ') word += char(buffer[from++]);
  return word;
}

}  // namespace

void SetMailbox(std::uint16_t offset, std::uint16_t segment) {
  pc::SetMailbox(toolkit::Hardware(), offset, segment);
}

void ClearMailbox() { pc::ClearMailbox(toolkit::Hardware()); }

void SpawnAndWait(const std::string& programName, const std::string& argument, int& exitCode,
                  int& terminationType) {
  pc::Machine& m = toolkit::Hardware();
  pc::ChildStatus status;
  const std::string program = pc::FindHostProgram(m, programName);
  if (!program.empty()) status = pc::RunHostProgram(m, program, {cp866::ToUtf8(argument)});
  exitCode = status.exitCode;
  terminationType = status.terminationType;
}

void RunChildProgram(CourseSlot& slot, const std::string& programName, const std::string& argument,
                     int& exitCode, int& terminationType) {
  if (slot.pointerBlockSegment == 0) BuildPointerBlock(slot);
  PublishSlotData(slot);
  SetMailbox(0, slot.pointerBlockSegment);
  SpawnAndWait(programName, argument, exitCode, terminationType);
  ClearMailbox();
  TakeBackSlotData(slot);
}

void RunFrameCommands(CourseSlot& slot) {
  if (!slot.textPlane) return;
  const TextPlane& plane = *slot.textPlane;
  auto at = [&](int p) { return plane[std::size_t(p - 1)]; };
  const std::uint16_t freeHandle = LowestFreeHandle();
  toolkit::ConsoleNewLine();
  int p = int(slot.commandList[0]) - 1;
  for (;;) {
    if (p < kPlaneCells) ++p;
    while (p < kPlaneCells && at(p) == ' ') ++p;
    // One byte more than a command can fill, so the buffer always ends.
    std::array<std::uint8_t, kCommandLength + 1> buffer{};
    std::size_t length = 0;
    while (length < kCommandLength && p < kPlaneCells && at(p) != ';') buffer[length++] = at(p++);

    if (buffer[0] == '&') {
      std::size_t from = 1;
      const std::string program = Word(buffer, from, kCommandLength - 1);
      if (from < kCommandLength - 1 && buffer[from] == ' ') ++from;
      const std::string argument = Word(buffer, from, kCommandLength - 1);
      int exitCode = 0, terminationType = 0;
      RunChildProgram(slot, program, argument, exitCode, terminationType);
    } else {
      const std::string command(reinterpret_cast<const char*>(buffer.data()));
      pc::RunCommandInterpreter(toolkit::Hardware(), command);
      // A handle the command left open is given back; with none free when
      // the list began, nothing is closed.
      if (freeHandle != 0) pc::DosClose(freeHandle);
    }
    if (p >= kPlaneCells || at(p) != ';') break;
  }
}

}  // namespace shell
