// Turns the bytes a terminal sends (xterm, VTE, tmux, the Linux console)
// into BIOS key words: escape sequences of the cursor, editing and function
// keys with their Shift, Ctrl and Alt forms, control characters, and UTF-8
// text (Cyrillic becomes CP866 with the scan code of its key).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/terminal_input.h"

namespace pc {

class TerminalKeyDecoder {
 public:
  void Feed(std::string_view bytes) { input_.Feed(bytes); }
  // Reads what standard input holds into the decoder (see host::TerminalInput::Read).
  host::TerminalInput::Wait Read(int timeoutMs) { return input_.Read(timeoutMs, kReadChunk); }

  // The next key of the input, or nothing when the input holds no complete
  // key. A lone Esc (or an unfinished sequence) counts as the Esc key only
  // when `quiet` says no more bytes came for a while.
  std::optional<std::uint16_t> Next(bool quiet);

  // Bytes are waiting that may still become a key.
  bool HasPending() const { return input_.HasPending(); }

 private:
  static constexpr std::size_t kReadChunk = 256;
  host::TerminalInput input_;
};

}  // namespace pc
