// A course slot in this process on a course file built for the test: a
// freshly powered-on stand-in PC, a scratch folder as the current folder,
// COURSE.VRX written there by the course builder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "course_slot.h"
#include "frame_loader.h"
#include "coursebuild.h"
#include "pc/machine.h"
#include "toolkit/toolkit_state.h"

namespace slot_fixture {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline shell::EntryName Name8(const std::string& text) {
  shell::EntryName name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < text.size() && i < name.size(); ++i) name[i] = text[i];
  return name;
}

class SlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("slot_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    pc::Settings settings;
    settings.strict = true;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    shell::TheShell() = shell::ShellGlobals{};
  }
  void TearDown() override {
    slot_.container.file.Close();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // Writes COURSE.VRX and opens the slot on it with frame colours 1 on 14.
  void Open(const coursebuild::Course& course) {
    Bytes bytes = coursebuild::BuildCourse(course);
    std::ofstream(dir_ / "COURSE.VRX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    slot_.settings = &shell::TheShell().settings;
    slot_.frameBackground = 1;
    slot_.frameText = 14;
    shell::Text80 name = shell::BlankText80();
    std::string file = "COURSE";
    std::copy(file.begin(), file.end(), name.begin());
    int count = 0;
    ASSERT_GT(shell::OpenDirectFile(count, "VRX ", name, slot_.container), 0);
    shell::InitCourseSlot(slot_);
  }
  void Open(const std::string& description) { Open(coursebuild::ParseDescription(description)); }

  // Goes to the frame without showing it and loads it.
  void Load(const std::string& section, int frame) {
    shell::GotoFrame(slot_, Name8(section), frame);
    shell::LoadFrame(slot_);
  }

  std::string TextPlane() const { return std::string(slot_.textPlane->begin(), slot_.textPlane->end()); }

  shell::CourseSlot slot_;
  fs::path dir_;
  fs::path old_;
};

}  // namespace slot_fixture
