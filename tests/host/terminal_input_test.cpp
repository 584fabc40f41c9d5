// The terminal's input split into key groups, as the calculation console's
// line editor takes them (the stand-in PC's key words are tested with pc/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal_input.h"

namespace host {
namespace {

using Kind = TerminalItem::Kind;

std::vector<TerminalItem> Split(const std::string& bytes, TerminalInput::Text text) {
  TerminalInput input(text);
  input.Feed(bytes);
  std::vector<TerminalItem> items;
  while (auto item = input.Next(true)) items.push_back(*item);
  EXPECT_FALSE(input.HasPending());
  return items;
}

// One group per case: its kind, whether Alt came with it, and its bytes or parameters.
TEST(TerminalInput, SplitsOneKeyGroupEach) {
  struct Case {
    const char* bytes;
    TerminalInput::Text text;
    Kind kind;
    bool alt;
    std::string bytesOrParameters;
    char final;
  };
  constexpr auto kUtf8 = TerminalInput::Text::kUtf8;
  constexpr auto kSingle = TerminalInput::Text::kSingleBytes;
  const Case cases[] = {
      {"a", kUtf8, Kind::kCharacter, false, "a", 0},
      {"\xd0\xb6", kUtf8, Kind::kCharacter, false, "\xd0\xb6", 0},  // ж: two bytes, one character
      {"\xa6", kSingle, Kind::kCharacter, false, "\xa6", 0},        // ж in code page 866
      {"\x7f", kUtf8, Kind::kControl, false, "\x7f", 0},
      {"\r", kSingle, Kind::kControl, false, "\r", 0},
      {"\x1bx", kUtf8, Kind::kCharacter, true, "x", 0},
      {"\x1b\xd0\xb6", kUtf8, Kind::kCharacter, true, "\xd0\xb6", 0},
      {"\x1b\r", kUtf8, Kind::kControl, true, "\r", 0},
      {"\x1b", kUtf8, Kind::kEsc, false, "", 0},  // alone, and the terminal was quiet
      {"\x1b[D", kUtf8, Kind::kCsi, false, "", 'D'},
      {"\x1b[0D", kUtf8, Kind::kCsi, false, "0", 'D'},  // a parameter, even a zero, is kept
      {"\x1b[1;5C", kSingle, Kind::kCsi, false, "1;5", 'C'},
      {"\x1bOC", kUtf8, Kind::kSs3, false, "", 'C'},
      {"\x1bO5D", kUtf8, Kind::kSs3, false, "5", 'D'},
      {"\x1b[[A", kUtf8, Kind::kConsoleFunction, false, "", 'A'},
      {"\xb6", kUtf8, Kind::kBroken, false, "", 0},  // a continuation byte alone
      {"\xd0"
       "a",
       kUtf8, Kind::kBroken, false, "", 0},  // then 'a' on its own
  };
  for (const Case& c : cases) {
    const std::vector<TerminalItem> items = Split(c.bytes, c.text);
    ASSERT_FALSE(items.empty()) << c.bytes + 1;
    const TerminalItem& item = items[0];
    EXPECT_EQ(item.kind, c.kind) << c.bytes + 1;
    EXPECT_EQ(item.alt, c.alt) << c.bytes + 1;
    const bool sequence = c.kind == Kind::kCsi || c.kind == Kind::kSs3 || c.kind == Kind::kConsoleFunction;
    if (sequence) {
      EXPECT_EQ(item.parameters, c.bytesOrParameters) << c.bytes + 1;
      EXPECT_EQ(item.final, c.final) << c.bytes + 1;
    } else if (c.kind != Kind::kBroken && c.kind != Kind::kEsc) {
      EXPECT_EQ(item.bytes, c.bytesOrParameters) << c.bytes + 1;
    }
  }
  const std::vector<TerminalItem> rest = Split(
      "\xd0"
      "a",
      TerminalInput::Text::kUtf8);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[1].bytes, "a");
}

TEST(TerminalInput, AnUnfinishedGroupWaitsForTheRestUntilTheTerminalIsQuiet) {
  TerminalInput input;
  input.Feed("\x1b[");
  EXPECT_FALSE(input.Next(false));
  input.Feed("C\xd0");
  std::optional<TerminalItem> right = input.Next(false);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->kind, Kind::kCsi);
  EXPECT_FALSE(input.Next(false));  // half a Cyrillic letter
  input.Feed("\xb6");
  std::optional<TerminalItem> letter = input.Next(false);
  ASSERT_TRUE(letter);
  EXPECT_EQ(letter->character, U'ж');
  // Quiet after "Esc [": the Esc key, then '[' typed on its own.
  input.Feed("\x1b[");
  std::optional<TerminalItem> esc = input.Next(true);
  ASSERT_TRUE(esc);
  EXPECT_EQ(esc->kind, Kind::kEsc);
  std::optional<TerminalItem> bracket = input.Next(true);
  ASSERT_TRUE(bracket);
  EXPECT_EQ(bracket->bytes, "[");
  EXPECT_FALSE(input.HasPending());
}

TEST(TerminalInput, NumbersOfTheParameters) {
  TerminalItem item;
  item.kind = Kind::kCsi;
  for (const auto& [parameters, numbers] : std::vector<std::pair<std::string, std::vector<int>>>{
           {"", {0}}, {"1;5", {1, 5}}, {";3", {0, 3}}, {"123456", {9999}}}) {
    item.parameters = parameters;
    EXPECT_EQ(item.Numbers(), numbers) << parameters;
  }
  item.parameters = "?25";
  EXPECT_TRUE(item.HasPrivateMarker());
  item.parameters = "2 ";
  EXPECT_FALSE(item.HasPrivateMarker());
}

}  // namespace
}  // namespace host
