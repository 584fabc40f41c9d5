// A freshly powered-on stand-in PC for each test, in text mode 3, with a
// virtual clock that the test sets; keys come only from the keyboard buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pc/machine.h"
#include "toolkit/console.h"
#include "toolkit/kernel.h"
#include "toolkit/toolkit_state.h"

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Settings settings;
    settings.strict = true;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    ASSERT_EQ(toolkit::SetVideoMode(3), 0);
  }

  static pc::Machine& M() { return pc::TheMachine(); }

  // Sets the virtual clock to a civil time "YYYY-MM-DDTHH:MM:SS".
  static void SetClock(const std::string& when) {
    std::int64_t ms = 0;
    ASSERT_TRUE(pc::ParseClockSetting(when, ms)) << when;
    M().clock().UseVirtualTime(ms);
  }

  // Types key words into the BIOS keyboard buffer.
  static void Type(std::initializer_list<std::uint16_t> keyWords) {
    for (std::uint16_t word : keyWords) ASSERT_TRUE(M().PushKey(word));
  }

  static std::string RowText(int row) {
    std::string text;
    for (int c = 0; c < 80; ++c) text += char(M().ReadByte(0xB800, std::uint16_t((row * 80 + c) * 2)));
    return text;
  }
};
