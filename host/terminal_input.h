// What a terminal sends (xterm, VTE, tmux, the Linux console), split into
// the keys' byte groups: control bytes, characters (UTF-8, or one byte
// each), escape sequences, keys typed with Alt (an Esc before them) and the
// Esc key itself. What each group means is for the program to say.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct TerminalItem {
  enum class Kind {
    kControl,          // a control byte: below 20h, or 7Fh
    kCharacter,        // a printable character
    kEsc,              // the Esc key: an Esc the terminal was quiet after, or one of two
    kCsi,              // Esc [ parameters final
    kSs3,              // Esc O, a modifier digit or none, final
    kConsoleFunction,  // the Linux console's F1..F5: Esc [ [ final
    kBroken,           // bytes that make nothing: malformed UTF-8, a sequence broken off
  };
  Kind kind = Kind::kBroken;
  // kControl, kCharacter, kBroken: typed with Alt (an Esc came right before).
  bool alt = false;
  // kControl, kCharacter: the bytes (without the Esc of Alt) and the character.
  std::string bytes;
  char32_t character = 0;
  // kCsi: the bytes between "Esc [" and the final byte; kSs3: the modifier digit, if any.
  std::string parameters;
  char final = 0;

  // kCsi: the numbers of the parameters, a missing one 0 (at most 9999).
  std::vector<int> Numbers() const;
  // kCsi: a private marker (< = > ?) stands among the parameters.
  bool HasPrivateMarker() const;
};

class TerminalInput {
 public:
  enum class Text {
    kUtf8,         // characters come as UTF-8
    kSingleBytes,  // every byte from 20h on is a character (an 8-bit code page)
  };
  explicit TerminalInput(Text text = Text::kUtf8) : text_(text) {}

  void Feed(std::string_view bytes) { pending_.append(bytes); }

  // The next item of the input, or nothing when the input holds no complete
  // one. A lone Esc (or an unfinished group) is taken as the Esc key (or
  // dropped byte by byte) only when `quiet` says no more bytes came for a
  // while.
  std::optional<TerminalItem> Next(bool quiet);

  // Bytes are waiting that may still become an item.
  bool HasPending() const { return !pending_.empty(); }

  enum class Wait {
    kBytes,        // bytes came (possibly none, when the read was interrupted)
    kQuiet,        // nothing came within the time
    kInterrupted,  // a signal broke the wait off
    kClosed,       // the terminal has gone (end of file)
    kFailed,       // it cannot be read; errno says why
  };
  // Waits up to `timeoutMs` (-1: until something comes) for standard input
  // and takes at most `most` of its bytes.
  Wait Read(int timeoutMs, std::size_t most);

 private:
  TerminalItem Plain(std::size_t at, std::size_t& used, bool& complete) const;
  TerminalItem Csi(std::size_t& used, bool& complete) const;
  TerminalItem Ss3(std::size_t& used, bool& complete) const;

  Text text_;
  std::string pending_;
};

}  // namespace host
