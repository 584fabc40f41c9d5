// A program for the shell to start from a command frame, built on the
// stand-in as a child of the training program would be: it appends a line
// to CHILD.LOG in its working folder with its arguments and what the
// mailbox told it, then changes variable A of the lesson through the
// pointer block (A := A + 1 + its argument as a number). With the argument
// SIGNAL it ends by a signal after the change, with EXIT7 it ends with
// exit code 7.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/child_programs.h"
#include "pc/machine.h"

namespace {

float ReadReal(pc::Machine& m, pc::FarPtr p) {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = m.ReadByte(p.seg, std::uint16_t(p.off + i));
  float value = 0;
  std::memcpy(&value, bytes, 4);
  return value;
}

void WriteReal(pc::Machine& m, pc::FarPtr p, float value) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  for (int i = 0; i < 4; ++i) m.WriteByte(p.seg, std::uint16_t(p.off + i), bytes[i]);
}

pc::FarPtr FarPointer(pc::Machine& m, pc::FarPtr block, int k) {
  const auto off = std::uint16_t(block.off + 4 * k);
  return pc::FarPtr{m.ReadWord(block.seg, std::uint16_t(off + 2)), m.ReadWord(block.seg, off)};
}

}  // namespace

int main(int argc, char** argv) {
  pc::Machine& m = pc::TheMachine();
  std::string error;
  const bool attached = pc::AttachParentMemory(m, error);
  const std::string argument = argc > 1 ? argv[1] : "";
  std::string line = "argc=" + std::to_string(argc) + " arg=[" + argument + "]";
  const pc::FarPtr block = attached ? pc::GetMailbox(m) : pc::FarPtr{};
  char magic[8];
  std::snprintf(magic, sizeof magic, "%04X", attached ? m.ReadWord(0, 0x04F6) : 0);
  line += std::string(" magic=") + magic;
  if (block.seg != 0 || block.off != 0) {
    const pc::FarPtr variables = FarPointer(m, block, 0);
    const pc::FarPtr textPlane = FarPointer(m, block, 1);
    const float a = ReadReal(m, variables);
    std::string firstRow;
    for (int i = 0; i < 80; ++i)
      firstRow += char(m.ReadByte(textPlane.seg, std::uint16_t(textPlane.off + i)));
    while (!firstRow.empty() && firstRow.back() == ' ') firstRow.pop_back();
    char values[64];
    std::snprintf(values, sizeof values, " A=%g", double(a));
    line += values;
    line += " row1=[" + firstRow + "]";
    WriteReal(m, variables, a + 1.0f + float(std::atof(argument.c_str())));
  }
  if (FILE* log = std::fopen("CHILD.LOG", "a")) {
    std::fprintf(log, "%s\n", line.c_str());
    std::fclose(log);
  }
  if (argument == "SIGNAL") std::raise(SIGKILL);
  if (argument == "EXIT7") return 7;
  return 0;
}
