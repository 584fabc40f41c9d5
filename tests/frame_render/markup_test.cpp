// The markup parser and the marker operations in this process: frames are
// put into a slot's planes directly and the screen is read back from video
// memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_conversion.h"
#include "course_slot.h"
#include "cp866/cp866.h"
#include "entry.h"
#include "frame_render.h"
#include "pc/machine.h"
#include "toolkit/console.h"
#include "toolkit/draw_text.h"
#include "toolkit/kernel.h"
#include "toolkit/toolkit_state.h"

namespace {

using shell::CourseSlot;
using shell::Marker;

// Gives each test a newly started machine in text mode 3 and one slot with blank planes. Tests put
// rows into the text plane, call the parser or ShowFrame, then compare the markers in the slot and
// the cells in video memory.
class Markup : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Settings settings;
    settings.strict = true;
    pc::TheMachine().PowerOn(settings);
    // The toolkit's and the shell's state are global and outlast a test, so both are reset before
    // the video mode is set.
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    shell::TheShell() = shell::ShellGlobals{};
    toolkit::SetVideoMode(3);
    settings_.frameBackgroundColour = 1;
    settings_.frameTextColour = 14;
    settings_.attributeSwitches = {'~', '!', '%', '&'};
    // Entries are numbered in the order they are added, which makes TAB number 3; the command word
    // tests rely on this.
    AddName("@");
    AddName("_");
    AddName("TAB");
    slot_.settings = &settings_;
    slot_.textPlane = std::make_unique<shell::TextPlane>();
    slot_.textPlane->fill(' ');
    slot_.colourPlane = std::make_unique<shell::ColourPlane>();
    // 0x1E is text colour 14 on background 1, the same pair as in the settings above, so a cell
    // with any other attribute stands out.
    slot_.colourPlane->fill(0x1E);
    slot_.header.bytes[6] = 1;
    slot_.header.bytes[7] = 0x1E;
    slot_.frameLoaded = 1;
  }

  // An entry is a length byte followed by its characters. The count is kept apart from the bytes
  // and has to grow with them, because entries are looked up by number up to that count.
  void AddName(const std::string& name) {
    shell::AppendNameByte(settings_.nameList, std::uint8_t(name.size()));
    for (char c : name) shell::AppendNameByte(settings_.nameList, std::uint8_t(c));
    ++settings_.nameCount;
  }

  // Puts a row (UTF-8) into the text plane.
  void Row(int row, const std::string& text) {
    // CP866 has one byte per character, so after the conversion an offset in the string is a
    // column on the screen.
    std::string bytes = cp866::Text(text);
    // Cells behind the text keep what they held, and nothing stops a text of more than 80
    // characters from running on into the next row.
    std::copy(bytes.begin(), bytes.end(), slot_.textPlane->begin() + row * 80);
  }

  // Parses the frame into a composed image with input slots on.
  std::string ParseWithInputSlots() {
    // Calls the parser without ShowFrame, so the result is the image and the slot's markers.
    shell::MarkupState state;
    state.slot = &slot_;
    state.markerChar = '@';
    state.inputSlotChar = '_';
    state.inputSlots = true;
    state.compose = true;
    // The image gets its size before its address is taken, since a later assign could move the
    // buffer.
    image_.assign(shell::kPlaneCells, ' ');
    state.image = image_.data();
    shell::ParseFrameMarkup(state);
    return std::string(image_.begin(), image_.end());
  }

  // Takes the character bytes, which lie at the even offsets, and drops blanks at the end. The
  // result is UTF-8, so its length counts bytes, not columns, once Cyrillic or box characters are
  // in it.
  static std::string ScreenRow(int row) {
    std::string text;
    for (int c = 0; c < 80; ++c)
      text += char(pc::TheMachine().ReadByte(0xB800, std::uint16_t((row * 80 + c) * 2)));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return cp866::ToUtf8(text);
  }
  // The attribute follows its character: row 1, column 0 is cell 80, with the character at offset
  // 160 and the attribute at 161.
  static std::uint8_t ScreenAttr(int row, int column) {
    return pc::TheMachine().ReadByte(0xB800, std::uint16_t((row * 80 + column) * 2 + 1));
  }
  static std::pair<int, int> Cursor() {
    int row = 0, column = 0;
    toolkit::GetTextPosition(row, column);
    return {row, column};
  }
  // The frame shown (composed or row by row) over a screen of 'x' on grey,
  // and the screen's cells read back.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> ShownOverAFullScreen(int compose) {
    // Neither 'x' nor 0x70 is used by the frames of the callers, so a cell the frame did not paint
    // can be told from a painted blank.
    for (int i = 0; i < 25 * 80; ++i) {
      pc::TheMachine().WriteByte(0xB800, std::uint16_t(i * 2), 'x');
      pc::TheMachine().WriteByte(0xB800, std::uint16_t(i * 2 + 1), 0x70);
    }
    slot_.compose = std::uint16_t(compose);
    slot_.frameLoaded = 1;
    shell::ShowFrame(slot_);
    std::vector<std::pair<std::uint8_t, std::uint8_t>> cells;
    for (int i = 0; i < 25 * 80; ++i) {
      cells.push_back({pc::TheMachine().ReadByte(0xB800, std::uint16_t(i * 2)),
                       pc::TheMachine().ReadByte(0xB800, std::uint16_t(i * 2 + 1))});
    }
    return cells;
  }

  // Declared before the slot, which points to it, so the settings are destroyed after the slot.
  shell::StartupSettings settings_;
  CourseSlot slot_;
  std::vector<std::uint8_t> image_;
};

TEST_F(Markup, InputSlotRunsAreNumberedInOrder) {
  Row(0, "Ответ: ___ и __ конец");
  // This run reaches the last column, 79, so the end of the row has to close it.
  Row(1, std::string(77, ' ') + "___");
  std::string image = ParseWithInputSlots();
  ASSERT_EQ(slot_.markers.size(), 3u);
  // "Ответ: " fills columns 0 to 6, so the first run starts at 7; the second follows " и " at 13.
  const int expected[3][3] = {{0, 7, 3}, {0, 13, 2}, {1, 77, 3}};  // row, column, length
  for (int i = 0; i < 3; ++i) {
    const Marker& m = slot_.markers[std::size_t(i)];
    EXPECT_EQ(m.kind, 'S');
    EXPECT_EQ(m.number, i + 1) << "input slots count from 1";
    EXPECT_EQ(m.row, expected[i][0]);
    EXPECT_EQ(m.column, expected[i][1]);
    EXPECT_EQ(m.length, expected[i][2]);
  }
  EXPECT_EQ(cp866::ToUtf8(image.substr(0, 21)), "Ответ:     и    конец")
      << "the runs are blank in the output";
  Marker* m = nullptr;
  int position = 0;
  // Number 0 takes the first marker of the kind. Positions count from 1 over the whole plane, so
  // column 7 of row 0 is 8, and the run in row 1 is at 80 + 77 + 1 = 158.
  ASSERT_TRUE(shell::FindMarker(slot_, 'S', 0, m, position));
  EXPECT_EQ(position, 8) << "the first input slot";
  ASSERT_TRUE(shell::FindMarker(slot_, 'S', 3, m, position));
  EXPECT_EQ(position, 80 + 77 + 1);
  EXPECT_FALSE(shell::FindMarker(slot_, 'S', 4, m, position));
}

TEST_F(Markup, InputSlotRunClosedByAField) {
  // The opening '@' at column 2 ends the first run. The field shares the marker list with the
  // input slots but not their numbering, so the run at column 6 is the third marker and still
  // number 2.
  Row(0, "__@I1@_");
  ParseWithInputSlots();
  ASSERT_EQ(slot_.markers.size(), 3u);
  EXPECT_EQ(slot_.markers[0].kind, 'S');
  EXPECT_EQ(slot_.markers[0].length, 2);
  EXPECT_EQ(slot_.markers[1].kind, 'I');
  EXPECT_EQ(slot_.markers[2].kind, 'S');
  EXPECT_EQ(slot_.markers[2].number, 2);
  EXPECT_EQ(slot_.markers[2].column, 6);
}

TEST_F(Markup, FindMarkerByKindAndNumber) {
  Row(0, "@I1@ @I2@ @O1@");
  Row(1, "@H3x abc@");
  shell::ShowFrame(slot_);
  Marker* m = nullptr;
  // A position no search returns, used here and below to show whether a failed search writes to
  // its results.
  int position = -5;
  ASSERT_TRUE(shell::FindMarker(slot_, 'I', 0, m, position));
  EXPECT_EQ(m->number, '1') << "number 0 takes any";
  ASSERT_TRUE(shell::FindMarker(slot_, 'I', '2', m, position));
  // Column 5 is position 6 when counted from 1, and the content begins four cells behind the
  // opening '@'.
  EXPECT_EQ(position, 5 + 1 + 4) << "where the content begins";
  Marker* untouched = m;
  position = -5;
  EXPECT_FALSE(shell::FindMarker(slot_, 'I', '3', m, position));
  EXPECT_EQ(m, untouched);
  EXPECT_EQ(position, -5);
  // The cursor goes to the opening '@' of the marker, column 10, and not to its content.
  shell::GotoMarker(slot_, 'O', '1');
  EXPECT_EQ(Cursor(), std::make_pair(0, 10));
  shell::ClearMarkers(slot_);
  EXPECT_FALSE(shell::FindMarker(slot_, 'I', 0, m, position));
  // With an empty marker list the pointer is set to null, unlike the failed search above, which
  // left it alone while other markers existed.
  EXPECT_EQ(m, nullptr);
}

TEST_F(Markup, TextAreaShownPieceByPiece) {
  Row(0, "@Hxxone__two_three   @");
  (*slot_.colourPlane)[4] = 0x4F;  // the 'o' of "one"
  shell::ShowFrame(slot_);
  // The markers and planes stay in the slot when the screen is cleared, so what shows from here on
  // comes from PrintMarkerArea alone.
  toolkit::ConsoleClearScreen();
  shell::PrintMarkerArea(slot_, 'x');
  EXPECT_EQ(ScreenRow(0), "one");
  EXPECT_EQ(ScreenAttr(0, 0), 0x4F) << "each character in its plane colour";
  EXPECT_EQ(ScreenAttr(0, 1), 0x1E);
  // A value other than 0 means that more pieces follow, and the next call for the same area goes
  // on from there. areaRun is the length of the '_' run that ended this piece, two here.
  EXPECT_EQ(slot_.areaResume, 4);
  EXPECT_EQ(slot_.areaRun, 2);
  toolkit::ConsoleGotoRowCol(1, 0);
  shell::PrintMarkerArea(slot_, 'x');
  EXPECT_EQ(ScreenRow(1), "two");
  toolkit::ConsoleGotoRowCol(2, 0);
  shell::PrintMarkerArea(slot_, 'x');
  EXPECT_EQ(ScreenRow(2), "three") << "the content ends before the closing marker character";
  EXPECT_EQ(slot_.areaResume, 0);
  EXPECT_EQ(slot_.areaFound, 1);
  // There is no area 'y'. areaFound tells this apart from an area that has been shown to its end,
  // which leaves areaResume at 0 but areaFound at 1.
  shell::PrintMarkerArea(slot_, 'y');
  EXPECT_EQ(slot_.areaFound, 0);
}

TEST_F(Markup, ContentNeverRunsPastTheTextPlane) {
  // 70 blanks and the ten characters of the marker fill the row exactly, so the closing '@' is the
  // last cell of the plane and no cell follows to stop at.
  Row(23, std::string(70, ' ') + "@Hxyabcde@");
  shell::ShowFrame(slot_);
  toolkit::ConsoleClearScreen();
  toolkit::ConsoleGotoRowCol(5, 0);
  // With 0 as the output number no output marker is needed, and the text appears at the cursor,
  // here row 5.
  shell::PrintBetweenMarkers(slot_, 0, -80, 0, 'H', 'x', 0);
  EXPECT_EQ(ScreenRow(5), "abcde") << "the closing marker in the plane's last cell is not shown";
}

struct SegmentCase {
  int segment;
  std::string shown;
};

// Joins the slot and screen helpers of Markup with a parameter, so each segment number runs as a
// test of its own.
class Segments : public Markup, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(Segments, PieceOfTheContent) {
  Row(0, "@O1@");
  Row(1, "@Dxxab_cd_ef&gh@");
  shell::ShowFrame(slot_);
  toolkit::ConsoleClearScreen();
  // The 2 moves the text two columns to the right of the output marker at column 0, hence the two
  // blanks expected in front.
  shell::PrintBetweenMarkers(slot_, '1', 2, 0, 'D', 'x', GetParam().segment);
  EXPECT_EQ(ScreenRow(0), "  " + GetParam().shown);
}

// Segments 1 and 2 are the pieces between '_' characters. Segments 0 and 3 both give the content
// with its '_' characters, up to the '&'; "gh" is shown by none of them.
INSTANTIATE_TEST_SUITE_P(Markup, Segments,
                         ::testing::Values(SegmentCase{0, "ab_cd_ef"}, SegmentCase{1, "ab"},
                                           SegmentCase{2, "cd"}, SegmentCase{3, "ab_cd_ef"}));

TEST_F(Markup, BetweenMarkersNeedsItsOutputPlace) {
  Row(1, "@Dxxab@");
  shell::ShowFrame(slot_);
  toolkit::ConsoleClearScreen();
  // Puts the cursor on a row that is checked, so text that fell back to the cursor for want of an
  // output marker would be seen.
  toolkit::ConsoleGotoRowCol(3, 3);
  shell::PrintBetweenMarkers(slot_, '1', 0, 0, 'D', 'x', 0);
  EXPECT_EQ(ScreenRow(3), "") << "no output marker: nothing";
}

TEST_F(Markup, ClearFieldBlanksTheField) {
  Row(0, "@I1@");
  Row(1, "@Hxxa_b@   next");
  Row(2, "@Hyyc_d@");
  shell::ShowFrame(slot_);
  // Fills the three rows with 'X', so the number of cells that ClearField blanks can be read off
  // the screen.
  for (int row = 0; row < 3; ++row) {
    toolkit::ConsoleGotoRowCol(row, 0);
    for (int c = 0; c < 80; ++c) toolkit::ConsolePutChar('X');
  }
  shell::ClearField(slot_, 'I', '1');
  EXPECT_EQ(ScreenRow(0), "  " + std::string(78, 'X'));
  EXPECT_EQ(ScreenAttr(0, 0), 0x1E);
  // The content starts at cell 4 and "next" at cell 11, so 11 - 4 = 7 cells are blanked, counted
  // from the marker's own column 0.
  shell::ClearField(slot_, 'H', 'x');
  // The content "a_b@  " holds an input-slot character: the blanking goes on
  // over the blank after it, up to "next".
  EXPECT_EQ(ScreenRow(1), std::string(7, ' ') + std::string(73, 'X'));
  shell::ClearField(slot_, 'H', 'y');
  EXPECT_EQ(ScreenRow(2), "") << "nothing follows: the line is cleared";
}

TEST_F(Markup, BoxesDrawnOnceAndOnlyWhenComplete) {
  // Two markers with the same number in row 0 and two in row 3 are the corners of one box. Box 1
  // spans from the first '@' at column 0 to the last at column 13, 14 cells wide; the character
  // behind the number selects the line, '=' a double one and a blank none.
  Row(0, "@R1=@    @R1=@  @R2 @  @R2 @");
  Row(3, "@R1=@    @R1=@  @R2 @  @R2 @");
  Row(5, "@R3-@");
  shell::ShowFrame(slot_);
  EXPECT_EQ(ScreenRow(0), "╔════════════╗");
  EXPECT_EQ(ScreenRow(1), "║            ║");
  EXPECT_EQ(ScreenRow(3), "╚════════════╝");
  // The blank box is drawn in the start-up frame colours.
  EXPECT_EQ(ScreenAttr(1, 16), 0x1E);
  // Dots replace the top edge of box 1, so a second drawing by DrawBoxes would overwrite them.
  toolkit::ConsoleGotoRowCol(0, 0);
  for (int c = 0; c < 14; ++c) toolkit::ConsolePutChar('.');
  shell::DrawBoxes(slot_, 'R');
  EXPECT_EQ(ScreenRow(0).substr(0, 14), "..............") << "a box is drawn once";
  EXPECT_EQ(ScreenRow(5), "") << "a single corner draws nothing";
}

// The attribute switches: the first toggles the bright bit, the second a
// bit without visible effect, the fourth exchanges foreground and
// background; each shows as a blank, in the old colours when its bit goes
// on and in the new ones when it goes off.
TEST_F(Markup, SwitchedCharacters) {
  slot_.textAttributeFlags = 0;
  toolkit::ConsoleSetForeground(6);
  toolkit::ConsoleSetBackground(1);
  toolkit::ConsoleGotoRowCol(0, 0);
  for (char c : std::string("a~b!c&d~e&f")) shell::WriteSwitchedChar(slot_, std::uint8_t(c));
  EXPECT_EQ(ScreenRow(0), "a b c d e f");
  // The first '~' turns 0x16 into 0x1E, and '&' exchanges that to 0xE1. The second '~' changes
  // nothing visible, because the bright colour 14 is now the background and foreground 1 has no
  // bright bit; the second '&' brings 14 back, so 'f' is 0x1E again.
  const int expected[11] = {0x16, 0x16, 0x1E, 0x1E, 0x1E, 0x1E, 0xE1, 0xE1, 0xE1, 0x1E, 0x1E};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(int(ScreenAttr(0, c)), expected[c]) << "column " << c;
}

TEST_F(Markup, StartupColoursFlag) {
  toolkit::ConsoleSetForeground(6);
  toolkit::ConsoleSetBackground(4);
  // With the start-up flag the console's own 6 on 4 is replaced by the settings' 14 on 1.
  slot_.textAttributeFlags = shell::kAttrStartupColours | shell::kAttrBright;
  shell::SetTextColours(slot_);
  EXPECT_EQ(toolkit::ConsoleGetForeground(), 14);
  EXPECT_EQ(toolkit::ConsoleGetBackground(), 1);
  // Without the start-up flag the console's colours are the base. The bright flag is not set, so
  // the bright bit is taken from the foreground, 14 - 8 = 6, and background 1 stays.
  slot_.textAttributeFlags = shell::kAttrBlink;  // the console keeps four bits: no blink
  toolkit::ConsoleSetForeground(14);
  shell::SetTextColours(slot_);
  EXPECT_EQ(toolkit::ConsoleGetForeground(), 6);
  EXPECT_EQ(toolkit::ConsoleGetBackground(), 1);
}

TEST_F(Markup, CommandWordsInEitherCaseAndInCyrillic) {
  for (const char* word : {"TAB", "tab", "Tab", "ТАБ", "таб", "TAB   "}) {
    std::string token = cp866::Text(word);
    int number = 0, length = 0;
    ASSERT_TRUE(shell::LookupCommandWord(slot_, reinterpret_cast<const std::uint8_t*>(token.data()),
                                         int(token.size()), number, length))
        << word;
    EXPECT_EQ(number, 3);
    // The length is that of the word without its trailing blanks: 3 also for "TAB   ", whose token
    // has six bytes.
    EXPECT_EQ(length, 3);
  }
  // A prefix, a longer word, blanks alone and a Cyrillic word with one wrong letter: a match needs
  // the whole word.
  for (const char* word : {"TA", "TABS", "   ", "ТФБ"}) {
    std::string token = cp866::Text(word);
    int number = 0, length = 0;
    EXPECT_FALSE(shell::LookupCommandWord(slot_, reinterpret_cast<const std::uint8_t*>(token.data()),
                                          int(token.size()), number, length))
        << word;
  }
}

TEST_F(Markup, NameListEntriesOverChunks) {
  shell::StartupSettings settings;
  std::vector<std::string> names;
  // The numbers from 0 to 273 make names of five to seven characters, so the entries do not all
  // have the same size.
  for (int n = 0; n < 40; ++n) names.push_back("WORD" + std::to_string(n * 7));
  for (const std::string& name : names) {
    shell::AppendNameByte(settings.nameList, std::uint8_t(name.size()));
    for (char c : name) shell::AppendNameByte(settings.nameList, std::uint8_t(c));
    ++settings.nameCount;
  }
  // The test needs a list that runs over a chunk's end; if chunks grew enough to hold all the
  // names, this would tell.
  ASSERT_GT(settings.nameList.chunks.size(), 1u);
  slot_.settings = &settings;
  for (int n = 1; n <= 40; ++n) {
    std::array<std::uint8_t, 16> name{};
    int length = 0;
    ASSERT_TRUE(shell::GetNameListEntry(slot_, n, name, length));
    EXPECT_EQ(std::string(name.begin(), name.begin() + length), names[std::size_t(n - 1)]);
    int number = 0;
    ASSERT_TRUE(shell::LookupCommandWord(slot_, name.data(), length, number, length));
    EXPECT_EQ(number, n);
  }
  std::array<std::uint8_t, 16> name{};
  int length = 0;
  // Entries count from 1, so both 0 and the number after the last entry have to fail.
  EXPECT_FALSE(shell::GetNameListEntry(slot_, 0, name, length));
  EXPECT_FALSE(shell::GetNameListEntry(slot_, 41, name, length));
}

// A command word is found as the list's reader finds it, over the chunks'
// ends and past the list's end (a count of more entries than it holds):
// words, words with a character changed, prefixes, longer words, Cyrillic
// letters of the phonetic layout, trailing blanks.
TEST_F(Markup, CommandWordsFoundAsTheReaderFindsThem) {
  shell::StartupSettings settings;
  std::vector<std::string> names;
  // Lengths run from 2 to 10 characters with the 'Q', and the repeated letter changes from name to
  // name, so near misses differ in length, in the first letter or at the end.
  for (int n = 0; n < 30; ++n) names.push_back(std::string(std::size_t(n % 9 + 1), char('A' + n % 26)) + "Q");
  names.push_back("WORD");
  for (const std::string& name : names) {
    shell::AppendNameByte(settings.nameList, std::uint8_t(name.size()));
    for (char c : name) shell::AppendNameByte(settings.nameList, std::uint8_t(c));
  }
  ASSERT_GT(settings.nameList.chunks.size(), 1u);
  // Three entries more than were stored: a search for an unknown word goes on past the bytes that
  // were written, and both ways must still agree there.
  settings.nameCount = std::uint16_t(names.size() + 3);
  slot_.settings = &settings;
  // The reader's way: the entries one by one, each byte read in turn.
  auto readerLookup = [&](std::string token, int& number) {
    while (!token.empty() && token.back() == ' ') token.pop_back();
    // An entry whose length byte reads as 0 would equal an empty token, so a token of blanks has
    // to be turned away before the search.
    if (token.empty()) return false;
    for (char& c : token) {
      std::uint8_t b = std::uint8_t(c);
      // Only the token is translated; the words of the list are compared as they are stored.
      shell::TranslateLayout('V', b);
      c = char(b);
    }
    shell::NameListReader reader{&settings.nameList, 0, 0};
    for (int entry = 1; entry <= settings.nameCount; ++entry) {
      // The length byte says how many bytes belong to the word. All of them are read even when the
      // word cannot match, which leaves the reader at the next entry's length byte.
      std::string word(shell::NextNameListByte(reader), ' ');
      for (char& c : word) c = char(shell::NextNameListByte(reader));
      if (word == token) {
        number = entry;
        return true;
      }
    }
    return false;
  };
  std::vector<std::string> tokens = {"",    " ",     "WORD   ",           "word",
                                     "WOR", "WORDS", cp866::Text("вОрд"), std::string(40, 'Z')};
  for (const std::string& name : names) {
    tokens.push_back(name);
    tokens.push_back(name.substr(0, name.size() - 1));
    tokens.push_back(name + "Q");
    // The first letter moves on by one, "AQ" to "BQ", which keeps the length, so the lookup cannot
    // reject the word by its length byte.
    std::string changed = name;
    changed[0] = char(changed[0] + 1);
    tokens.push_back(changed);
  }
  for (const std::string& token : tokens) {
    int expected = 0, number = 0, length = 0;
    const bool found = readerLookup(token, expected);
    EXPECT_EQ(shell::LookupCommandWord(slot_, reinterpret_cast<const std::uint8_t*>(token.data()),
                                       int(token.size()), number, length),
              found)
        << token;
    // The number is compared after a success alone; what a failed lookup leaves in it is not laid
    // down here.
    if (found) {
      EXPECT_EQ(number, expected) << token;
    }
  }
}

// Passing over bytes leaves the reader where reading them one by one does:
// inside a chunk, onto and across a chunk's end, into the last chunk's
// unused bytes and past the list's end.
TEST_F(Markup, NameListSkipMatchesReading) {
  // The bytes take the values 1 to 251 in turn, so a reader that is off by a few bytes reads a
  // different value. Two full chunks and 17 bytes make a third chunk that is partly unused.
  shell::NameList list;
  for (int n = 0; n < 2 * shell::kNameChunkBytes + 17; ++n)
    shell::AppendNameByte(list, std::uint8_t(n % 251 + 1));
  ASSERT_EQ(list.chunks.size(), 3u);
  for (int start :
       {0, 5, shell::kNameChunkBytes - 1, shell::kNameChunkBytes, 2 * shell::kNameChunkBytes + 10}) {
    for (int count :
         {0, 1, 3, shell::kNameChunkBytes - 5, shell::kNameChunkBytes, 2 * shell::kNameChunkBytes + 1, 400}) {
      shell::NameListReader read{&list, 0, 0}, skipped{&list, 0, 0};
      // Both readers reach the start by plain reading, so a difference can come from the skip
      // alone.
      for (int k = 0; k < start; ++k) {
        shell::NextNameListByte(read);
        shell::NextNameListByte(skipped);
      }
      for (int k = 0; k < count; ++k) shell::NextNameListByte(read);
      shell::SkipNameListBytes(skipped, count);
      // The byte after a chunk's last one could be noted as that chunk's end or as the next
      // chunk's start. Chunk and position are compared so that skipping and reading settle on the
      // same form.
      EXPECT_EQ(skipped.chunk, read.chunk) << start << " + " << count;
      EXPECT_EQ(skipped.position, read.position) << start << " + " << count;
      EXPECT_EQ(shell::NextNameListByte(skipped), shell::NextNameListByte(read)) << start << " + " << count;
    }
  }
}

// The same frame written row by row and composed gives the same screen, on
// a cleared screen and over the screen before it.
TEST_F(Markup, ComposedAndRowByRowAgree) {
  Row(0, "Заголовок кадра   с  пробелами    и полями");
  Row(2, "Поле: @I1    @ конец  @O1@");
  Row(4, "@R1-@      @R1-@");
  Row(6, "@R1-@      @R1-@");
  Row(8, "  @I2@ a  b   c    d");
  Row(23, "последняя строка" + std::string(64, '.'));
  // Columns 10 to 19 of row 2 begin inside the field, which covers columns 6 to 13, and go on over
  // the text behind it.
  for (int c = 10; c < 20; ++c) (*slot_.colourPlane)[std::size_t(2 * 80 + c)] = 0x2F;
  (*slot_.colourPlane)[3] = 0x4E;
  for (bool keepScreen : {false, true}) {
    slot_.header.bytes[3] = keepScreen ? shell::kFrameKeepScreen : 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> screens[2];
    for (int compose = 0; compose < 2; ++compose) screens[compose] = ShownOverAFullScreen(compose);
    for (int i = 0; i < 25 * 80; ++i) {
      ASSERT_EQ(screens[0][std::size_t(i)].first, screens[1][std::size_t(i)].first)
          << "cell " << i << ", keep screen " << keepScreen;
      ASSERT_EQ(int(screens[0][std::size_t(i)].second), int(screens[1][std::size_t(i)].second))
          << "cell " << i << ", keep screen " << keepScreen;
    }
    // The row can be compared as text on the cleared screen alone; on the kept one an 'x' may show
    // through where blanks are not painted.
    if (!keepScreen) {
      EXPECT_EQ(ScreenRow(2), "Поле:          конец");
    }
    EXPECT_EQ(ScreenAttr(2, 12), 0x2F) << "a coloured field shows in both";
  }
  // The screen left here is the kept one. The two blanks before the field and the run of four
  // before 'd' still show 'x', while the field's cells and the runs of two and three between
  // characters have been painted.
  EXPECT_EQ(ScreenRow(8).substr(0, 20), "xx     a  b   cxxxxd") << "short blank runs and fields are painted";
}

// A composed frame on a text screen leaves what the window layer's image
// and the painted blanks after it leave, written as the general way writes
// them: every cell, the adapter's latches, the text position and the
// cursor, for frames whose last write is a run of blanks, a field, a
// character of the image or nothing, over a cleared and over a kept screen.
TEST_F(Markup, ComposedFramesLeaveWhatTheWindowLayerLeaves) {
  struct Case {
    std::vector<std::string> rows;  // from row 1 on
    bool keepScreen;
  };
  const std::string line = "  Строка 1 кадра 1: текст урока о строении рычажных механизмов.";
  const Case cases[] = {
      {{"   КАДР 1: ИЗМЕРЕНИЕ СКОРОСТИ ПОКАЗА", line, line, "  Ответ: @I1          @"}, false},
      {{line, "a b  c   d    e", "x   y"}, false},
      {{"a @I1@ b", "", "", "@I2  @"}, true},
      {{"plain a b c", "  z"}, false},
      {{std::string(80, 'q'), std::string(79, 'r') + "@"}, true},
      {{}, false},
      {{"", "", std::string(20, ' ') + "@I1@"}, true},
  };
  // Everything compared between the two ways. The cursor is held three times, as the toolkit, the
  // BIOS data area and the display controller each have their own record of it.
  struct Shown {
    std::string cells;
    pc::PlaneBytes latches{};
    std::pair<int, int> cursor;
    std::uint16_t biosCursor = 0;
    std::uint8_t crtcHigh = 0, crtcLow = 0;
    bool operator==(const Shown&) const = default;
  };
  pc::Machine& m = pc::TheMachine();
  auto shown = [&] {
    Shown s;
    // Read before the cells, because on an EGA or VGA each read of video memory by the processor
    // loads the latches anew.
    s.latches = m.video().memory().latches();
    s.cursor = Cursor();
    s.biosCursor = m.ReadWord(0x40, 0x50);
    // Registers 0E and 0F of the display controller hold the high and low byte of the cursor
    // address; the index goes to port 3D4 and the value is read from 3D5.
    m.Out(0x3D4, 0x0E);
    s.crtcHigh = m.In(0x3D5);
    m.Out(0x3D4, 0x0F);
    s.crtcLow = m.In(0x3D5);
    for (int i = 0; i < 25 * 80; ++i)
      s.cells += {char(m.ReadByte(0xB800, std::uint16_t(i * 2))),
                  char(m.ReadByte(0xB800, std::uint16_t(i * 2 + 1)))};
    return s;
  };
  for (const Case& test : cases) {
    slot_.textPlane->fill(' ');
    slot_.colourPlane->fill(0x1E);
    for (std::size_t r = 0; r < test.rows.size(); ++r) Row(int(r) + 1, test.rows[r]);
    // Gives part of row 1 another background, so both coloured and plain cells occur in every
    // case.
    for (int c = 20; c < 60; ++c) (*slot_.colourPlane)[std::size_t(80 + c)] = 0x4E;
    slot_.header.bytes[3] = test.keepScreen ? shell::kFrameKeepScreen : 0;
    Shown results[2];
    for (int way = 0; way < 2; ++way) {
      for (int i = 0; i < 25 * 80; ++i) {
        m.WriteByte(0xB800, std::uint16_t(i * 2), 'x');
        // The attribute changes from cell to cell, so a cell that was skipped differs from one
        // painted in a single colour.
        m.WriteByte(0xB800, std::uint16_t(i * 2 + 1), std::uint8_t(0x70 + i % 5));
      }
      // Both ways must start alike, so the markers and attribute flags left by the first are reset
      // before the second.
      slot_.markers.clear();
      slot_.textAttributeFlags = shell::kAttrStartupColours;
      slot_.frameLoaded = 1;
      slot_.compose = 1;
      if (way == 0) {
        shell::ShowFrame(slot_);
      } else {
        // The general way: the image through the window layer, then each
        // painted blank on its own.
        toolkit::ConsoleHideCursor();
        shell::SetFrameColours(slot_);
        if (test.keepScreen)
          toolkit::ConsoleGotoRowCol(0, 0);
        else
          toolkit::ConsoleClearScreen();
        shell::MarkupState state;
        state.slot = &slot_;
        state.markerChar = '@';
        state.inputSlotChar = '_';
        state.compose = true;
        image_.assign(shell::kPlaneCells, ' ');
        // The parser gets a copy to work on, so the slot's own colour plane keeps the frame's
        // colours.
        shell::ColourPlane colours = *slot_.colourPlane;
        shell::PaintedBlanks blanks;
        state.image = image_.data();
        state.imageColours = &colours;
        state.imageBlanks = &blanks;
        shell::ParseFrameMarkup(state);
        toolkit::CursorBatch batch;
        // Has to follow the parsing, which fills the image, its colours and the list of painted
        // blanks.
        shell::WriteFrameImage(colours, image_.data(), 0x0E, 0x01);
        // The blanks come after the whole image and in the order of the cells, so the last of them
        // decides the latches and the position that are compared.
        for (int cell = 0; cell < shell::kPlaneCells; ++cell) {
          if (!blanks.painted[std::size_t(cell)]) continue;
          toolkit::ConsoleGotoRowCol(cell / 80, cell % 80);
          const std::uint8_t pair[4] = {' ', blanks.colours[std::size_t(cell)], 0, 0};
          toolkit::WriteCells(pair);
        }
      }
      results[way] = shown();
    }
    EXPECT_TRUE(results[0] == results[1])
        << "frame of " << test.rows.size() << " rows, keep screen " << test.keepScreen;
    // Runs when the cells differ and names the first difference: byte i belongs to cell i / 2, an
    // even one being the character and an odd one the attribute.
    for (int i = 0; i < 25 * 80 * 2 && results[0].cells != results[1].cells; ++i)
      ASSERT_EQ(results[0].cells[std::size_t(i)], results[1].cells[std::size_t(i)]) << "byte " << i;
  }
}

// Runs of blanks of every length up to five, at the row's ends and between
// characters, fields and coloured cells, each row on its own in a frame:
// composed, the frame paints the blanks a frame written row by row paints.
TEST_F(Markup, ComposedAndRowByRowAgreeOnBlankRuns) {
  struct Case {
    std::string text;
    // The range includes its start but not its end; -1 means that no cell is coloured.
    int colouredFrom = -1, colouredTo = -1;  // cells with another background
  };
  // The rows of 76 and 75 'z' put a run of three and one of four blanks just before the last
  // column, on either side of the limit up to which a run between characters is painted. The row
  // without text has coloured cells alone.
  const Case cases[] = {
      {"a b  c   d    e     f"},
      {" a b  c   d    e     f"},
      {"    a    "},
      {"     a b"},
      {"x" + std::string(78, ' ') + "y"},
      {std::string(76, 'z') + "   w"},
      {std::string(75, 'z') + "    w"},
      {"a @I1@ b@I2@  c   @I3  @    d"},
      {"@I1@"},
      {"@I1@ @I2@  @I3@   @I4@    @I5@"},
      {"  a   b   c", 3, 6},
      {"  a       b", 4, 5},
      {"a" + std::string(20, ' ') + "b", 0, 80},
      {"", 10, 14},
      {"ab cd  ef   gh    ij", 19, 40},
  };
  for (const Case& test : cases) {
    slot_.textPlane->fill(' ');
    slot_.colourPlane->fill(0x1E);
    Row(5, test.text);
    for (int c = test.colouredFrom; c >= 0 && c < test.colouredTo; ++c)
      (*slot_.colourPlane)[std::size_t(5 * 80 + c)] = 0x4E;
    for (bool keepScreen : {false, true}) {
      slot_.header.bytes[3] = keepScreen ? shell::kFrameKeepScreen : 0;
      std::vector<std::pair<std::uint8_t, std::uint8_t>> screens[2];
      for (int compose = 0; compose < 2; ++compose) {
        // Markers from the showing before are dropped, so each way starts with an empty list.
        slot_.markers.clear();
        screens[compose] = ShownOverAFullScreen(compose);
      }
      for (int i = 0; i < 25 * 80; ++i) {
        ASSERT_EQ(screens[0][std::size_t(i)], screens[1][std::size_t(i)])
            << "cell " << i << " of \"" << test.text << "\", keep screen " << keepScreen;
      }
    }
  }
}

}  // namespace

namespace {

// Attribute switches in a frame composed in memory: the switch characters
// show as blanks and change the colours of what follows, as they do when
// the rows are written one by one.
TEST_F(Markup, ComposedFramesApplyAttributeSwitches) {
  Row(0, "plain a~bright~b &inverse& c");
  Row(1, "next row ~x~ @I1@");
  (*slot_.colourPlane)[80 + 2] = 0x4E;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> screens[2];
  for (int compose = 0; compose < 2; ++compose) {
    // The switches change the console's colours and the slot's flags, so both are set again before
    // the second way runs.
    toolkit::ConsoleSetForeground(14);
    toolkit::ConsoleSetBackground(1);
    toolkit::ConsoleClearScreen();
    slot_.textAttributeFlags = shell::kAttrStartupColours;
    shell::MarkupState state;
    state.slot = &slot_;
    state.markerChar = '@';
    state.inputSlotChar = '_';
    // Makes the parser act on the switch characters.
    state.switchMarking = true;
    state.compose = compose == 1;
    image_.assign(shell::kPlaneCells, ' ');
    shell::ColourPlane colours = *slot_.colourPlane;
    // Without an image the parser writes to the screen itself; with one it fills the image and its
    // colours, and WriteFrameImage has to bring them to the screen afterwards.
    if (state.compose) {
      state.image = image_.data();
      state.imageColours = &colours;
    }
    shell::ParseFrameMarkup(state);
    if (state.compose) shell::WriteFrameImage(colours, image_.data(), 14, 1);
    for (int i = 0; i < 25 * 80; ++i) {
      screens[compose].push_back({pc::TheMachine().ReadByte(0xB800, std::uint16_t(i * 2)),
                                  pc::TheMachine().ReadByte(0xB800, std::uint16_t(i * 2 + 1))});
    }
    EXPECT_EQ(ScreenRow(0), "plain a bright b  inverse  c") << "compose " << compose;
    // Text colour 14 has the bright bit already, so the first '~' leaves 0x1E. The second takes
    // the bit away, 14 - 8 = 6, which gives 0x16, and '&' exchanges that to 0x61.
    EXPECT_EQ(int(ScreenAttr(0, 8)), 0x1E | 0x08) << "bright after the first switch, compose " << compose;
    EXPECT_EQ(int(ScreenAttr(0, 15)), 0x16) << "plain again after the second, compose " << compose;
    EXPECT_EQ(int(ScreenAttr(0, 18)), 0x61) << "inverse after the fourth switch, compose " << compose;
  }
  for (int i = 0; i < 25 * 80; ++i) {
    const auto [c0, a0] = screens[0][std::size_t(i)];
    const auto [c1, a1] = screens[1][std::size_t(i)];
    ASSERT_EQ(c0, c1) << "cell " << i;
    // A blank shows its background alone, so two blanks on background 1 may differ in their
    // foreground. Every other cell must have the same attribute both ways.
    if (c0 != ' ' || (a0 >> 4) != 1 || (a1 >> 4) != 1) {
      ASSERT_EQ(int(a0), int(a1)) << "cell " << i;
    }
  }
}

}  // namespace
