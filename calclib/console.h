// The console of the calculation programs: where the library's output
// records go, where its lines come from, how it pauses and how it ends the
// program. The default console talks to standard input and output (see
// terminal_console.cpp); tests install a ScriptedConsole instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calclib {

// What one line read gave.
enum class ReadStatus { kLine, kEndOfInput, kError };

class Console {
 public:
  virtual ~Console() = default;
  // One output record of CP866 bytes (escape sequences included), sent as is.
  virtual void Write(std::string_view bytes) = 0;
  // One typed line as CP866 bytes, without its line end.
  virtual ReadStatus ReadLine(std::string& line) = 0;
  // A pause of about `milliseconds`.
  virtual void Pause(std::int64_t milliseconds) = 0;
  // Ends the program with `status` (restoring whatever it changed).
  [[noreturn]] virtual void End(int status) = 0;
};

// The console the library uses now.
Console& CurrentConsole();
// Installs `console` (not owned); nullptr restores the standard console.
void UseConsole(Console* console);

// Thrown by ScriptedConsole::End so a test regains control where a program
// would have ended.
struct ProgramEnded {
  int status;
};

// A console for tests: lines come from a list (UTF-8, converted to CP866),
// output records are collected, pauses are counted, End throws ProgramEnded.
// After the last line, reading gives end of input.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::vector<std::string> utf8Lines = {});
  // Makes the next read (after the scripted lines before it) fail.
  void AddReadError();
  void AddLine(std::string utf8Line);

  void Write(std::string_view bytes) override;
  ReadStatus ReadLine(std::string& line) override;
  void Pause(std::int64_t milliseconds) override;
  [[noreturn]] void End(int status) override;

  // Everything written, as CP866 bytes, and the records one by one.
  const std::string& output() const { return output_; }
  const std::vector<std::string>& records() const { return records_; }
  std::string OutputUtf8() const;
  std::int64_t pausedMilliseconds() const { return paused_; }
  std::size_t linesLeft() const { return input_.size() - next_; }
  void ClearOutput();

 private:
  struct Item {
    bool error;
    std::string bytes;
  };
  std::vector<Item> input_;
  std::size_t next_ = 0;
  std::string output_;
  std::vector<std::string> records_;
  std::int64_t paused_ = 0;
};

// Installs a console for the lifetime of this object (tests).
class ConsoleScope {
 public:
  explicit ConsoleScope(Console& console) { UseConsole(&console); }
  ~ConsoleScope() { UseConsole(nullptr); }
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;
};

// Library state shared by CLRPAG, PLI and RLINE: 1 once PLI has written
// since the screen was cleared or a line was read.
std::int32_t& PliFirstOutput();

// Ends the program after a failure of a module or block (status 1).
[[noreturn]] void EndOnFailure();

}  // namespace calclib
