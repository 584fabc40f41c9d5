// The formula error display on the stand-in PC: the caret under the failing
// character, the message from the system frame's line while a key is
// awaited, both lines blank afterwards. The screen is read from video memory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formula.h"
#include "pc/machine.h"
#include "toolkit/console.h"
#include "toolkit/kernel.h"
#include "toolkit/toolkit_state.h"

namespace shell {
namespace {

class FormulaErrorDisplay : public ::testing::Test {
 protected:
  // The frame's marker O/I at row 10, column 3; marker O/O at row 12, column 0.
  static constexpr int kCaretRow = 10, kCaretColumn = 3;
  static constexpr int kMessageRow = 12;

  void SetUp() override {
    pc::Settings settings;
    settings.strict = true;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    ASSERT_EQ(toolkit::SetVideoMode(3), 0);
    for (int c = 0; c < 80; ++c) {
      SetChar(kCaretRow, c, 'x');
      SetChar(kMessageRow, c, 'y');
    }
    screen_.gotoOutputMarker = [this](char number) {
      calls_.push_back(number);
      // The third call blanks the message line after the key: the screen
      // then shows what the student saw while the key was awaited.
      if (calls_.size() == 3) {
        caretWhileWaiting_ = RowText(kCaretRow);
        messageWhileWaiting_ = RowText(kMessageRow);
        keyLeft_ = pc::TheMachine().KeyWaiting();
      }
      if (number == 'I') toolkit::ConsoleGotoRowCol(kCaretRow, kCaretColumn);
      if (number == 'O') toolkit::ConsoleGotoRowCol(kMessageRow, 0);
    };
    screen_.systemFrameLine = [this](int frame, int line) {
      requested_.emplace_back(frame, line);
      std::string text = "frame " + std::to_string(frame) + " line " + std::to_string(line);
      Text80 message = BlankText80();
      std::copy(text.begin(), text.end(), message.begin());
      return message;
    };
  }

  static void SetChar(int row, int column, char c) {
    pc::TheMachine().WriteByte(0xB800, std::uint16_t((row * 80 + column) * 2), std::uint8_t(c));
  }
  static std::string RowText(int row) {
    std::string text;
    for (int c = 0; c < 80; ++c)
      text += char(pc::TheMachine().ReadByte(0xB800, std::uint16_t((row * 80 + c) * 2)));
    return text;
  }
  static std::string Padded(std::string text) {
    text.resize(80, ' ');
    return text;
  }

  FormulaErrorScreen screen_;
  std::vector<char> calls_;
  std::vector<std::pair<int, int>> requested_;
  std::string caretWhileWaiting_, messageWhileWaiting_;
  bool keyLeft_ = true;
};

TEST_F(FormulaErrorDisplay, CompileErrorPutsACaretUnderThePosition) {
  pc::TheMachine().PushKey(0x1C0D);  // Enter
  ShowFormulaError(screen_, 5, 4);
  EXPECT_EQ(requested_, (std::vector<std::pair<int, int>>{{43, 5}}));
  EXPECT_EQ(calls_, (std::vector<char>{'I', 'O', 'O', 'I'}));
  // The line keeps what stands left of the marker; the caret is under character 4.
  EXPECT_EQ(caretWhileWaiting_, Padded("xxx   ^"));
  EXPECT_EQ(messageWhileWaiting_, Padded("frame 43 line 5"));
  EXPECT_FALSE(keyLeft_);  // the key was taken
  EXPECT_EQ(RowText(kMessageRow), std::string(80, ' '));
  EXPECT_EQ(RowText(kCaretRow).substr(kCaretColumn), std::string(80 - kCaretColumn, ' '));
  EXPECT_EQ(toolkit::GetCursorShape(), 0x0607);  // the normal cursor again
}

TEST_F(FormulaErrorDisplay, RunErrorsUseTheSecondFrame) {
  const std::pair<int, int> cases[] = {{10, 1}, {20, 11}, {31, 22}};
  for (const auto& [error, line] : cases) {
    calls_.clear();
    requested_.clear();
    pc::TheMachine().PushKey(0x011B);  // Esc
    ShowFormulaError(screen_, error, 0);
    EXPECT_EQ(requested_, (std::vector<std::pair<int, int>>{{44, line}})) << error;
    EXPECT_EQ(calls_, (std::vector<char>{'O', 'O', 'O', 'I'})) << error;
    EXPECT_EQ(messageWhileWaiting_, Padded("frame 44 line " + std::to_string(line))) << error;
    EXPECT_EQ(RowText(kMessageRow), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace shell
