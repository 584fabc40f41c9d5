// Reading the start-up file: items, echo lines, the markup vocabulary, the
// attribute-switch characters and the remaining lines, from files written
// in a scratch folder and read through the stand-in's DOS.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cp866/cp866.h"
#include "entry.h"
#include "pc/machine.h"
#include "shell_state.h"
#include "toolkit/toolkit_state.h"

namespace fs = std::filesystem;

namespace {

// Writes a start-up file, has the shell open and read it, and checks the parsed settings, the
// stored lists and the emulated screen. A test typically edits the lines of Canonical() by index,
// then calls Write and Read in that order. Parsed results land in the fixture's ctx_ and
// settings_, but the window style, the screen and the keyboard belong to process-wide objects that
// SetUp prepares anew. The plain tests at the end exercise the text and name-list helpers without
// a file.
class StartupFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("startup_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Read opens T.SYS by its bare name, so the scratch folder has to be the current one.
    fs::current_path(dir_);
    pc::Settings settings;
    settings.strict = true;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    shell::TheShell() = shell::ShellGlobals{};
  }
  void TearDown() override {
    // Leave the folder before deleting it; otherwise the next SetUp would ask for a current path
    // that no longer exists.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // Writes the lines (UTF-8, stored as CP866) with the given line end.
  void Write(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    // Binary mode keeps the line ends exactly as passed in. The stream closes when the function
    // returns, so the data is on disk before Read opens the file.
    std::ofstream out(dir_ / "T.SYS", std::ios::binary);
    for (const std::string& line : lines) out << cp866::Text(line) << end;
  }

  void Read() {
    // A failed ASSERT leaves only this helper; the calling test carries on and checks settings
    // that were not read.
    ASSERT_TRUE(shell::OpenStartupFile(ctx_.file, "T.SYS"));
    shell::ReadStartupItems(ctx_, settings_);
  }

  static std::string Row(int row) {
    std::string text;
    // Text memory has two bytes per cell, the character first and its attribute second, so row 1
    // starts at offset 160.
    for (int c = 0; c < 80; ++c)
      text += char(pc::TheMachine().ReadByte(0xB800, std::uint16_t((row * 80 + c) * 2)));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return cp866::ToUtf8(text);
  }

  // The name-list entries, walked over the chunks as they are stored.
  std::vector<std::string> Names() const {
    std::vector<std::uint8_t> bytes;
    const shell::NameList& list = settings_.nameList;
    for (std::size_t i = 0; i < list.chunks.size(); ++i) {
      // Every chunk but the last is full; only the last one is measured by fill.
      int used = i + 1 == list.chunks.size() ? list.fill : shell::kNameChunkBytes;
      bytes.insert(bytes.end(), list.chunks[i].data.begin(), list.chunks[i].data.begin() + used);
    }
    std::vector<std::string> names;
    // Each entry is a length byte followed by that many characters, and may straddle two chunks,
    // which is why the bytes are joined first. A zero length yields an empty name.
    for (std::size_t p = 0; p < bytes.size();) {
      std::size_t length = bytes[p++];
      names.emplace_back(bytes.begin() + long(p), bytes.begin() + long(p + length));
      p += length;
    }
    return names;
  }

  // Looks at the stored lines directly instead of fetching them through TextLineList, so no echo
  // line is shown and nothing is consumed.
  std::vector<std::string> Remaining() const {
    std::vector<std::string> lines;
    for (const shell::Text80& l : ctx_.remaining.lines) {
      std::string s(l.begin(), l.end());
      while (!s.empty() && s.back() == ' ') s.pop_back();
      lines.push_back(s);
    }
    return lines;
  }

  // Tests depend on these positions: 0 to 7 are the single-character items, 8 to 15 the colour
  // pairs, 16 free text, 17 and 22 the backslash lines around the names, 23 to 26 the attribute
  // switches, and 27 onwards the remaining lines. Inserting a line here shifts every index used
  // below.
  static std::vector<std::string> Canonical() {
    return {"+",
            "3",
            "1",
            "0",
            "2",
            "-",
            "1",
            "?",
            "07",
            "70",
            "00",
            "47",
            "17",
            "87",
            "20",
            "4?",
            "free text before the vocabulary",
            "\\ names",
            "@\"marker",
            "_\"slot",
            "ABC",
            "WORD5\"comment",
            "\\",
            "~",
            "!",
            "%",
            "&",
            "COURSE.VRX",
            "-",
            "SYSTEM\"the system section",
            "unused"};
  }

  fs::path old_, dir_;
  shell::StartupContext ctx_;
  shell::StartupSettings settings_;
};

TEST_F(StartupFile, CanonicalFile) {
  Write(Canonical());
  Read();
  EXPECT_TRUE(ctx_.compose);
  EXPECT_EQ(settings_.textMode, '3');
  EXPECT_EQ(settings_.adapterClass, '1');
  EXPECT_EQ(settings_.displayCodePage, '0');
  EXPECT_EQ(settings_.pictureMode, '2');
  EXPECT_FALSE(ctx_.alternatePages);
  EXPECT_EQ(settings_.frameBackgroundColour, 1);
  EXPECT_EQ(settings_.frameTextColour, 15);  // '?' is digit 15
  // A quote ends a name and starts its comment. Without one the entry takes the first 15 columns
  // of the blank-padded line, so ABC is stored with 12 blanks.
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "_", "ABC            ", "WORD5"}));
  EXPECT_EQ(settings_.nameCount, 4);
  EXPECT_EQ(std::string(settings_.attributeSwitches.begin(), settings_.attributeSwitches.end()), "~!%&");
  EXPECT_EQ(Remaining(),
            (std::vector<std::string>{"COURSE.VRX", "-", "SYSTEM\"the system section", "unused"}));
  EXPECT_FALSE(ctx_.file.open);

  const toolkit::WindowStyle& style = shell::TheShell().windowStyle;
  // A colour pair is foreground then background: the first pair, 07, gives 0 and 7.
  EXPECT_EQ(style.border.foreground, 0);
  EXPECT_EQ(style.border.background, 7);
  EXPECT_EQ(style.text.foreground, 7);
  EXPECT_EQ(style.selectedItem.foreground, 4);
  EXPECT_EQ(style.normalHotkey.foreground, 4);
  EXPECT_EQ(style.normalHotkey.background, 15);
  EXPECT_EQ(style.shadowCharacter, ' ');
  EXPECT_EQ(style.fillCharacter, ' ');
  EXPECT_EQ(style.cellWidth, 8);
  EXPECT_EQ(style.textModeFlag, 255);  // refilled when the style is installed
  EXPECT_EQ(style.textColumns, 80);
  EXPECT_EQ(style.styleFlags, 0x0702);
  // The BIOS data area keeps the current video mode at 0040:0049, so this proves the mode was
  // really set, not just recorded in textMode.
  EXPECT_EQ(pc::TheMachine().ReadByte(0x40, 0x49), 3);
}

TEST_F(StartupFile, PlusAfterABlankIsAnEchoLineNotItemOne) {
  std::vector<std::string> lines = Canonical();
  // As an echo line it fills no item, so all later items move up by one and textMode receives the
  // 1 meant for adapterClass.
  lines[0] = " +";
  Write(lines);
  Read();
  EXPECT_FALSE(ctx_.compose);  // item 1 is now the line "3"
  EXPECT_EQ(settings_.textMode, '1');
}

TEST_F(StartupFile, CommentsAndEchoLinesBetweenItems) {
  std::vector<std::string> lines = Canonical();
  // After the video mode is set (which clears the screen), between items 7 and 8.
  lines.insert(lines.begin() + 7, {"* a comment", " first echo line", "^second, waits", "", "*another"});
  Write(lines);
  // Enter is queued beforehand, because the test cannot press a key while Read is waiting at the
  // '^' line.
  pc::TheMachine().PushKey(0x1C0D);
  Read();
  EXPECT_FALSE(pc::TheMachine().KeyWaiting());  // the '^' line took the key
  EXPECT_EQ(settings_.frameTextColour, 15);
  EXPECT_EQ(Names().size(), 4u);
  EXPECT_EQ(Row(0), " first echo line");
  EXPECT_EQ(Row(1), " second, waits");
  EXPECT_EQ(Row(2), "");
  // The low byte is the column and the high byte the row. The two texts and the empty line used
  // rows 0 to 2, the '*' lines none, which leaves column 0 of row 3.
  EXPECT_EQ(pc::TheMachine().ReadWord(0x40, 0x50), 0x0300);  // the cursor on the next row
}

TEST_F(StartupFile, EchoLinesShowCyrillicAndStopAtColumn80) {
  std::vector<std::string> lines = Canonical();
  // 26 characters, 60 dots and XYZ make 89 columns, one byte each in CP866. The last 9 must vanish
  // rather than wrap to row 1.
  std::string longLine = " Теория механизмов и машин" + std::string(60, '.') + "XYZ";
  lines.insert(lines.begin() + 7, longLine);
  Write(lines);
  Read();
  // Columns beyond 80 of the file line are skipped.
  EXPECT_EQ(Row(0), " Теория механизмов и машин" + std::string(80 - 26, '.'));
  EXPECT_EQ(Row(1), "");
}

TEST_F(StartupFile, FileThatEndsEarlyReadsOnWithBlanks) {
  Write({"+", "3"});
  Read();  // must not hang
  EXPECT_TRUE(ctx_.compose);
  EXPECT_EQ(settings_.textMode, '3');
  EXPECT_EQ(settings_.adapterClass, ' ');
  // A digit is the character code minus that of '0': a blank gives 32 - 48 = -16, and '?' gives 63
  // - 48 = 15. In the window style below the same -16 appears as the byte 0xF0.
  EXPECT_EQ(settings_.frameBackgroundColour, -16);
  EXPECT_EQ(settings_.frameTextColour, -16);
  EXPECT_EQ(settings_.nameCount, 0);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(std::string(settings_.attributeSwitches.begin(), settings_.attributeSwitches.end()), "    ");
  EXPECT_TRUE(Remaining().empty());
  EXPECT_EQ(shell::TheShell().windowStyle.border.foreground, 0xF0);  // a blank digit
}

TEST_F(StartupFile, VocabularyWithoutClosingLineEndsAtEndOfFile) {
  std::vector<std::string> lines = Canonical();
  lines.resize(21);  // up to "ABC"
  Write(lines);
  Read();
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "_", "ABC            "}));
  EXPECT_EQ(std::string(settings_.attributeSwitches.begin(), settings_.attributeSwitches.end()), "    ");
}

TEST_F(StartupFile, NoBackslashLinesAtAll) {
  std::vector<std::string> lines = Canonical();
  // The search for the first backslash line runs to the end of the file, so the extra line is
  // swallowed as free text and does not become a remaining line.
  lines.resize(17);  // the free text, no '\\' line
  lines.push_back("more free text");
  Write(lines);
  Read();
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(Remaining().empty());
}

TEST_F(StartupFile, NameEntriesAreCutAtColumn15) {
  std::vector<std::string> lines = Canonical();
  // The first 16 letters precede the quote, so the cut after 15 drops the P and the quote is never
  // reached.
  lines[19] = "ABCDEFGHIJKLMNOP\"QRS";  // the quote lies beyond column 15
  lines[20] = "\"";                     // an empty entry
  Write(lines);
  Read();
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "ABCDEFGHIJKLMNO", "", "WORD5"}));
}

TEST_F(StartupFile, VocabularyAcrossChunks) {
  std::vector<std::string> lines = Canonical();
  lines.resize(18);  // up to the first '\\' line
  std::vector<std::string> expected;
  // 20 entries of 16 bytes are 320 bytes, stored as 140 + 140 + 40. As 140 is not a multiple of
  // 16, the ninth entry, bytes 128 to 143, is split between two chunks.
  for (int i = 0; i < 20; ++i) {  // 20 entries of 1 + 15 bytes: three chunks
    std::string name = "NAME" + std::to_string(i) + std::string(15, '-');
    // Exactly 15 characters, so the stored name gets no blank padding and equals the expected one.
    name.resize(15);
    lines.push_back(name);
    expected.push_back(name);
  }
  lines.push_back("\\");
  Write(lines);
  Read();
  EXPECT_EQ(settings_.nameList.chunks.size(), 3u);
  EXPECT_EQ(settings_.nameList.fill, 320 - 280);
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(settings_.nameCount, 20);
}

TEST_F(StartupFile, LineEndsAndCtrlZ) {
  std::vector<std::string> lines = Canonical();
  Write(lines, "\n");
  Read();
  EXPECT_EQ(Names().size(), 4u);
  EXPECT_EQ(Remaining().size(), 4u);

  std::string bytes;
  for (const std::string& l : Canonical()) bytes += cp866::Text(l) + "\r";
  // Ctrl-Z ends a DOS text file, so the line after it must not be read even though its bytes are
  // present. This second file also uses a bare carriage return as line end.
  bytes.insert(bytes.find("unused"), "\x1A");
  std::ofstream(dir_ / "T.SYS", std::ios::binary) << bytes;
  // Start from empty results, so nothing left by the first Read can satisfy the checks on the
  // second.
  ctx_ = shell::StartupContext{};
  settings_ = shell::StartupSettings{};
  Read();
  EXPECT_EQ(Remaining(), (std::vector<std::string>{"COURSE.VRX", "-", "SYSTEM\"the system section"}));
}

TEST_F(StartupFile, RemainingLinesShowTheirEchoLinesWhenFetched) {
  std::vector<std::string> lines = Canonical();
  // Both lines go in just before "-". The echo line therefore stays off the screen while
  // COURSE.VRX is fetched and appears with the next fetch, which skips over it and returns "-".
  lines.insert(lines.end() - 3, {"*dropped", " between the course files"});
  Write(lines);
  Read();
  EXPECT_EQ(Remaining().size(), 5u);  // the comment is dropped, the echo line kept
  shell::Text80 line;
  shell::TextLineList(shell::kNextLine, ctx_.file, line, ctx_.remaining);
  EXPECT_EQ(std::string(line.begin(), line.begin() + 10), "COURSE.VRX");
  EXPECT_EQ(Row(0), "");
  shell::TextLineList(shell::kNextLine, ctx_.file, line, ctx_.remaining);
  EXPECT_EQ(line[0], '-');
  EXPECT_EQ(Row(0), " between the course files");
  shell::TextLineList(shell::kNextLine, ctx_.file, line, ctx_.remaining);
  shell::TextLineList(shell::kNextLine, ctx_.file, line, ctx_.remaining);
  shell::TextLineList(shell::kNextLine, ctx_.file, line, ctx_.remaining);
  EXPECT_EQ(line, shell::BlankText80());  // exhausted
  shell::TextLineList(shell::kFreeLines, ctx_.file, line, ctx_.remaining);
  EXPECT_TRUE(ctx_.remaining.lines.empty());
}

TEST(StartupText, SmallOperations) {
  shell::Text80 text = shell::BlankText80();
  EXPECT_EQ(shell::TrimmedLength(text), 0);
  text[79] = 'x';
  EXPECT_EQ(shell::TrimmedLength(text), 80);
  EXPECT_EQ(shell::CTextLength(text), 80);
  text[5] = 0;
  // CTextLength also changes its argument: the terminating zero it finds is replaced by a blank.
  EXPECT_EQ(shell::CTextLength(text), 5);
  EXPECT_EQ(text[5], ' ');
  text[0] = '7';
  text[1] = ' ';
  text[2] = '?';
  // Positions count from 1, so position 1 reads text[0].
  EXPECT_EQ(shell::StartupDigit(text, 1), 7);
  EXPECT_EQ(shell::StartupDigit(text, 2), -16);
  EXPECT_EQ(shell::StartupDigit(text, 3), 15);
}

TEST(StartupText, AppendNameByteOpensAChunkAtThe141stByte) {
  shell::NameList list;
  // Each byte equals its position, so data[139] must be 139. A full chunk alone opens no new one;
  // that waits for the next byte.
  for (int i = 0; i < 140; ++i) shell::AppendNameByte(list, std::uint8_t(i));
  EXPECT_EQ(list.chunks.size(), 1u);
  shell::AppendNameByte(list, 0xEE);
  ASSERT_EQ(list.chunks.size(), 2u);
  EXPECT_EQ(list.chunks[0].data[139], 139);
  EXPECT_EQ(list.chunks[1].data[0], 0xEE);
  EXPECT_EQ(list.fill, 1);
}

}  // namespace
