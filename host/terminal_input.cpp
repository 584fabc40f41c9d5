/*
 * Splits the buffered bytes from the front, one item per call of Next, which picks Plain, Csi or
 * Ss3 by the second byte when the first is Esc. These helpers are const: they report through
 * `used` how many bytes the item takes and through `complete` whether more bytes are needed, and
 * Next alone removes bytes from pending_. Read appends what standard input delivers to the same
 * buffer, so a group cut between two reads is parsed again from its start once the rest is there.
 */
#include "terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "cp866.h"

namespace host {

namespace {

constexpr char kEscByte = 0x1B;

TerminalItem Item(TerminalItem::Kind kind) {
  TerminalItem item;
  item.kind = kind;
  return item;
}

}  // namespace

// Digits build up in the last number and ';' opens another, so "1;5" gives 1 and 5, ";5" gives 0
// and 5, and no parameters give a single 0.
std::vector<int> TerminalItem::Numbers() const {
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      // The cap is applied at each digit, so the product never passes 99999 however long the digit
      // run is.
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    } else if (c == ';') {
      numbers.push_back(0);
    }
    // ':' opens a sub-parameter, 20h..2Fh are intermediate bytes: neither counts.
  }
  return numbers;
}

bool TerminalItem::HasPrivateMarker() const {
  return std::any_of(parameters.begin(), parameters.end(), [](char c) { return c >= 0x3C && c <= 0x3F; });
}

// One plain key (no Esc before it) at `at`: a control byte or a character.
TerminalItem TerminalInput::Plain(std::size_t at, std::size_t& used, bool& complete) const {
  const std::uint8_t b = std::uint8_t(pending_[at]);
  used = 1;
  TerminalItem item =
      Item(b < 0x20 || b == 0x7F ? TerminalItem::Kind::kControl : TerminalItem::Kind::kCharacter);
  item.bytes = pending_.substr(at, 1);
  item.character = b;
  if (b < 0x80 || item.kind == TerminalItem::Kind::kControl) return item;
  if (text_ == Text::kSingleBytes) {
    item.character = cp866::ToUnicode(b);
    return item;
  }
  // The lead byte alone tells the length: D0h asks for 2 bytes, E2h for 3. With fewer buffered the
  // character waits for the next read.
  const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (length == 1) return Item(TerminalItem::Kind::kBroken);  // a stray continuation byte
  if (pending_.size() < at + length) {
    complete = false;
    return item;
  }
  std::size_t pos = at;
  item.character = cp866::DecodeUtf8(pending_, pos);
  used = pos - at;
  // A multi-byte lead that moved the decoder by one byte only began no valid character; just that
  // byte goes and the following one is looked at afresh.
  if (used == 1) return Item(TerminalItem::Kind::kBroken);
  item.bytes = pending_.substr(at, used);
  return item;
}

TerminalItem TerminalInput::Csi(std::size_t& used, bool& complete) const {
  const std::string& in = pending_;
  if (in.size() > 2 && in[2] == '[') {  // Linux console F1..F5: Esc [ [ A..E
    if (in.size() < 4) {
      complete = false;
      return Item(TerminalItem::Kind::kBroken);
    }
    used = 4;
    TerminalItem item = Item(TerminalItem::Kind::kConsoleFunction);
    item.final = in[3];
    return item;
  }
  for (std::size_t i = 2; i < in.size(); ++i) {
    const unsigned char c = in[i];
    if (c >= 0x20 && c <= 0x3F) continue;  // parameter and intermediate bytes
    if (c >= 0x40 && c <= 0x7E) {
      used = i + 1;
      TerminalItem item = Item(TerminalItem::Kind::kCsi);
      item.parameters = in.substr(2, i - 2);
      item.final = char(c);
      return item;
    }
    // The offending byte stays in the buffer: after Esc [ 3 Esc three bytes go and the second Esc
    // starts the next group.
    used = i;  // not a sequence after all: drop what was read
    return Item(TerminalItem::Kind::kBroken);
  }
  complete = false;
  return Item(TerminalItem::Kind::kBroken);
}

TerminalItem TerminalInput::Ss3(std::size_t& used, bool& complete) const {
  const std::string& in = pending_;
  std::size_t at = 2;
  if (in.size() > at && in[at] >= '1' && in[at] <= '9') ++at;  // xterm's modifier
  if (in.size() <= at) {
    complete = false;
    return Item(TerminalItem::Kind::kBroken);
  }
  used = at + 1;
  TerminalItem item = Item(TerminalItem::Kind::kSs3);
  item.parameters = in.substr(2, at - 2);
  item.final = in[at];
  return item;
}

std::optional<TerminalItem> TerminalInput::Next(bool quiet) {
  while (!pending_.empty()) {
    std::size_t used = 1;
    bool complete = true;
    TerminalItem item;
    const bool esc = pending_[0] == kEscByte;
    if (!esc) {
      item = Plain(0, used, complete);
    } else if (pending_.size() == 1) {
      complete = false;
    } else if (pending_[1] == '[') {
      item = Csi(used, complete);
    } else if (pending_[1] == 'O') {
      item = Ss3(used, complete);
    } else if (pending_[1] == kEscByte) {
      // `used` stays 1, so Esc Esc [ A yields the Esc key first and the cursor sequence on the
      // next call.
      item = Item(TerminalItem::Kind::kEsc);  // the second Esc begins what follows
    } else {
      std::size_t inner = 0;
      item = Plain(1, inner, complete);
      item.alt = true;
      used = 1 + inner;
    }
    if (!complete) {
      if (!quiet) return std::nullopt;
      // Nothing more came: a lone Esc is the Esc key; a broken group is dropped byte by byte.
      pending_.erase(0, 1);
      // Only the Esc goes; a quiet Esc [ therefore gives the Esc key now and '[' as a character on
      // the next call.
      if (esc) return Item(TerminalItem::Kind::kEsc);
      continue;
    }
    pending_.erase(0, used);
    return item;
  }
  return std::nullopt;
}

TerminalInput::Wait TerminalInput::Read(int timeoutMs, std::size_t most) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&input, 1, timeoutMs);
  if (ready < 0) return Wait::kInterrupted;
  if (ready == 0) return Wait::kQuiet;
  char buffer[256];
  const ssize_t got = read(STDIN_FILENO, buffer, std::min(most, sizeof buffer));
  // `most` must be at least 1, since a read of zero bytes also returns 0 and would pass for a
  // closed terminal.
  if (got == 0) return Wait::kClosed;
  // An interrupted or empty read counts as kBytes with nothing fed, so the caller just finds no
  // new item and waits again.
  if (got < 0) return errno == EINTR || errno == EAGAIN ? Wait::kBytes : Wait::kFailed;
  Feed(std::string_view(buffer, std::size_t(got)));
  return Wait::kBytes;
}

}  // namespace host
