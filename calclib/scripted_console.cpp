/*
 * Plays queued CP866 lines and read errors back as keyboard input, and gathers what is written
 * both as one running string and as separate records. A line that is read is echoed through Write,
 * so it joins the same output. Ending the program becomes an exception that carries the status.
 */
#include <cstdlib>

#include "console.h"
#include "cp866.h"
#include "programs/output_file.h"
#include "typed_line.h"

namespace calclib {

ScriptedConsole::ScriptedConsole(std::vector<std::string> utf8Lines) {
  for (std::string& line : utf8Lines) AddLine(std::move(line));
}

void ScriptedConsole::AddLine(std::string utf8Line) {
  input_.push_back(Item{false, cp866::FromUtf8(utf8Line)});
}

void ScriptedConsole::AddReadError() { input_.push_back(Item{true, {}}); }

void ScriptedConsole::Write(std::string_view bytes) {
  output_.append(bytes);
  records_.emplace_back(bytes);
}

ReadStatus ScriptedConsole::ReadLine(std::string& line) {
  if (next_ >= input_.size()) return ReadStatus::kEndOfInput;
  // The item is consumed before it is examined, so a queued error fails one read and the next read
  // moves on.
  const Item& item = input_[next_++];
  if (item.error) return ReadStatus::kError;
  std::optional<std::string> typed = AsTyped(item.bytes);
  if (!typed) return ReadStatus::kEndOfInput;
  line = *typed;
  // Echoed as a typed line shows: the characters, no line end.
  if (!line.empty()) Write(line);
  return ReadStatus::kLine;
}

void ScriptedConsole::Pause(std::int64_t milliseconds) { paused_ += milliseconds; }

// Output files are settled before the throw, and the status thrown is the one that step returns.
void ScriptedConsole::End(int status) { throw ProgramEnded{calcprog::EndOutputFiles(status)}; }

std::string ScriptedConsole::OutputUtf8() const { return cp866::ToUtf8(output_); }

void ScriptedConsole::ClearOutput() {
  output_.clear();
  records_.clear();
}

}  // namespace calclib
