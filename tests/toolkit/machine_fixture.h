// A freshly powered-on stand-in PC for each test, without a front end: keys
// come only from the keyboard buffer, and the screen is read back from
// video memory as the adapter holds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include <memory>

#include "pc/headless.h"
#include "pc/keyscript.h"
#include "pc/machine.h"
#include "toolkit/toolkit_state.h"

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { PowerOn(pc::Adapter::Vga); }

  void PowerOn(pc::Adapter adapter) {
    pc::Settings settings;
    settings.adapter = adapter;
    settings.strict = true;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
  }

  static pc::Machine& M() { return pc::TheMachine(); }

  // Keys and the mouse from a headless key script on the virtual clock.
  static void Script(const std::string& script) {
    pc::KeyScript keys;
    std::string error;
    ASSERT_TRUE(pc::ParseKeyScript(script, keys, error)) << error;
    M().SetFrontend(std::make_unique<pc::HeadlessFrontend>(std::move(keys), "", M().clock().NowMs()));
  }

  static std::uint8_t CellChar(int row, int column, std::uint16_t seg = 0xB800) {
    return M().ReadByte(seg, std::uint16_t((row * 80 + column) * 2));
  }
  static std::uint8_t CellAttr(int row, int column, std::uint16_t seg = 0xB800) {
    return M().ReadByte(seg, std::uint16_t((row * 80 + column) * 2 + 1));
  }
  static void SetCell(int row, int column, std::uint8_t ch, std::uint8_t attr) {
    M().WriteByte(0xB800, std::uint16_t((row * 80 + column) * 2), ch);
    M().WriteByte(0xB800, std::uint16_t((row * 80 + column) * 2 + 1), attr);
  }
  static std::string RowText(int row) {
    std::string text;
    for (int c = 0; c < 80; ++c) text += char(CellChar(row, c));
    return text;
  }

  // The BIOS cursor of page 0 as the data area holds it.
  static std::pair<int, int> BiosCursor() {
    std::uint16_t w = M().ReadWord(0x40, 0x50);
    return {w >> 8, w & 0xFF};
  }
  static void SetBiosCursor(int row, int column) {
    M().WriteWord(0x40, 0x50, std::uint16_t((row << 8) | column));
  }
};
