// A course slot on a freshly powered-on stand-in PC, with a frame in memory
// and a start-up vocabulary, for showing frames and running their scripts
// in the test process. Keys come from a small timeline front end that lets
// a millisecond pass per empty poll, the way the headless front end does,
// so pauses and key waits end on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cp866/cp866.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "shell/course_slot.h"
#include "shell/frame_render.h"
#include "shell/saved_state.h"
#include "toolkit/console.h"
#include "toolkit/kernel.h"
#include "toolkit/toolkit_state.h"

namespace script_test {

// Key words as the BIOS gives them.
constexpr std::uint16_t kBiosEsc = 0x011B;
constexpr std::uint16_t kBiosF10 = 0x4400;
constexpr std::uint16_t kBiosEnter = 0x1C0D;
constexpr std::uint16_t kBiosSpace = 0x3920;

// Keys typed at given virtual times; each empty poll lets a millisecond pass.
class TimelineFrontend : public pc::Frontend {
 public:
  struct Key {
    std::int64_t at;
    std::uint16_t word;
  };
  std::deque<Key> keys;
  int beeps = 0;
  bool ranOut = false;
  std::function<void()> onWait;  // looks at the screen a key wait shows

  void Poll(pc::Machine& m) override {
    PushDue(m);
    if (!m.KeyWaiting()) m.clock().Advance(1);
  }
  void WaitKey(pc::Machine& m) override {
    if (onWait) onWait();
    if (keys.empty()) {
      ranOut = true;  // a test that waits without a key to give fails here
      m.PushKey(kBiosEnter);
      return;
    }
    m.clock().AdvanceTo(keys.front().at);
    PushDue(m);
  }
  void Sleep(pc::Machine& m, std::uint32_t ms) override { m.clock().Advance(ms); }
  void Beep(pc::Machine&) override { ++beeps; }
  void Close(pc::Machine&, int) override {}

 private:
  void PushDue(pc::Machine& m) {
    while (!keys.empty() && keys.front().at <= m.clock().NowMs()) {
      m.PushKey(keys.front().word);
      keys.pop_front();
    }
  }
};

// Name-list entries 1 to 50: the marker and input-slot characters, then one
// command word per position.
inline const std::vector<std::string>& Vocabulary() {
  static const std::vector<std::string> words = {
      "@",      "_",     "CMD",   "SLOTON",  "SLOTOFF", "FON",    "FOFF",  "MON",   "MOFF",   "NAME",
      "ANSWER", "DATE",  "TIME",  "SECTION", "FRAME",   "GROUP",  "MARK",  "QUEST", "RIGHT",  "USED",
      "LAST",   "STMT",  "WORD",  "RETURN",  "VERSION", "SCRIPT", "B1OFF", "B1ON",  "B2OFF",  "B2ON",
      "B3OFF",  "B3ON",  "B4OFF", "B4ON",    "B5OFF",   "B5ON",   "B6OFF", "B6ON",  "STOP",   "OQ",
      "VR",     "RESET", "VIEW",  "AON",     "AOFF",    "CALC",   "PLOT",  "FOLD",  "NOFOLD", "EXTRA"};
  return words;
}

inline void FillNameList(shell::StartupSettings& settings, const std::vector<std::string>& words) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& w : words) {
    bytes.push_back(std::uint8_t(w.size()));
    bytes.insert(bytes.end(), w.begin(), w.end());
  }
  settings.nameList.chunks.assign((bytes.size() + shell::kNameChunkBytes - 1) / shell::kNameChunkBytes, {});
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    settings.nameList.chunks[i / shell::kNameChunkBytes].data[i % shell::kNameChunkBytes] = bytes[i];
  }
  settings.nameList.fill = int(bytes.size() - (settings.nameList.chunks.size() - 1) * shell::kNameChunkBytes);
  settings.nameCount = std::uint16_t(words.size());
}

inline shell::EntryName Name8(const std::string& text) {
  shell::EntryName name;
  name.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < name.size(); ++i) name[i] = text[i];
  return name;
}

inline shell::Text80 Text80Of(const std::string& cp866Text) {
  shell::Text80 text = shell::BlankText80();
  for (std::size_t i = 0; i < cp866Text.size() && i < text.size(); ++i) text[i] = cp866Text[i];
  return text;
}

class FrameTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kFrameColour = 0x07;
  static constexpr const char* kStartClock = "2026-01-15T10:00:00";

  void SetUp() override {
    pc::Settings settings;
    settings.strict = true;
    M().PowerOn(settings);
    auto frontend = std::make_unique<TimelineFrontend>();
    keys_ = frontend.get();
    M().SetFrontend(std::move(frontend));
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    ASSERT_EQ(toolkit::SetVideoMode(3), 0);
    SetClock(kStartClock);

    FillNameList(settings_, Vocabulary());
    slot_.settings = &settings_;
    slot_.textPlane = std::make_unique<shell::TextPlane>();
    slot_.textPlane->fill(' ');
    slot_.colourPlane = std::make_unique<shell::ColourPlane>();
    slot_.colourPlane->fill(kFrameColour);
    slot_.header.bytes[6] = 1;  // a text plane
    slot_.header.bytes[7] = kFrameColour;
    slot_.sectionName = Name8("INTRO");
    slot_.currentFrame = 7;
    GiveSavedState();
  }

  void TearDown() override { EXPECT_FALSE(keys_->ranOut) << "a key was awaited that the test did not type"; }

  static pc::Machine& M() { return pc::TheMachine(); }

  static void SetClock(const std::string& when) {
    std::int64_t ms = 0;
    ASSERT_TRUE(pc::ParseClockSetting(when, ms)) << when;
    M().clock().UseVirtualTime(ms);
  }
  static std::int64_t Now() { return M().clock().NowMs(); }

  // A key typed `afterMs` milliseconds from now.
  void TypeAt(std::int64_t afterMs, std::uint16_t word) { keys_->keys.push_back({Now() + afterMs, word}); }
  void TypeNow(std::uint16_t word) { ASSERT_TRUE(M().PushKey(word)); }

  void GiveSavedState() {
    slot_.savedState = std::make_unique<shell::RecordBuffer>();
    shell::EncodeSavedState(shell::BlankSavedState(), *slot_.savedState);
  }
  shell::SavedStateRecord& Record() {
    return *std::launder(reinterpret_cast<shell::SavedStateRecord*>(slot_.savedState->data()));
  }
  float& Var(char name) { return slot_.variables[std::size_t(name - 'A')]; }

  // Puts the rows (UTF-8) into the text plane from row 0 and shows the frame.
  void Show(const std::vector<std::string>& rows) {
    WriteRows(rows);
    slot_.frameLoaded = 1;
    shell::ShowFrame(slot_);
  }
  void WriteRows(const std::vector<std::string>& rows) {
    slot_.textPlane->fill(' ');
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::string bytes = cp866::Text(rows[r]);
      for (std::size_t c = 0; c < bytes.size() && c < 80; ++c) {
        (*slot_.textPlane)[r * 80 + c] = std::uint8_t(bytes[c]);
      }
    }
  }

  // The text (UTF-8) from the 1-based plane position on, running over rows.
  void WritePlane(const std::string& text, int position = 1) {
    slot_.textPlane->fill(' ');
    const std::string bytes = cp866::Text(text);
    for (std::size_t i = 0; i < bytes.size() && position - 1 + i < slot_.textPlane->size(); ++i) {
      (*slot_.textPlane)[position - 1 + i] = std::uint8_t(bytes[i]);
    }
  }

  // The text page the display shows (frames may alternate between pages).
  static std::uint16_t ShownPageOffset() { return std::uint16_t(M().video().startAddress() * 2); }

  // Screen row as UTF-8 without trailing blanks.
  static std::string ScreenRow(int row) {
    std::string bytes;
    for (int c = 0; c < 80; ++c) {
      const std::uint8_t b = M().ReadByte(0xB800, std::uint16_t(ShownPageOffset() + (row * 80 + c) * 2));
      bytes += char(b == 0 ? ' ' : b);
    }
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    return cp866::ToUtf8(bytes);
  }
  static std::uint8_t ScreenAttr(int row, int column) {
    return M().ReadByte(0xB800, std::uint16_t(ShownPageOffset() + (row * 80 + column) * 2 + 1));
  }
  static bool ScreenBlank() {
    for (int r = 0; r < 25; ++r) {
      if (!ScreenRow(r).empty()) return false;
    }
    return true;
  }

  shell::StartupSettings settings_;
  shell::CourseSlot slot_;
  TimelineFrontend* keys_ = nullptr;
};

}  // namespace script_test
