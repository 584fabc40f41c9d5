// Shared by the headless lesson and registration tests: a folder with the
// demo's start-up file and a course made of the demo's system section and
// the sections of a test, played by verant headless (LESSON_HOST).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "coursebuild.h"
#include "headless.h"

namespace lesson_fixture {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Registration in the normal mode: section, frame 1, surname and group.
inline std::string Register(const std::string& section) {
  return "Enter\ntext:" + section + "\nEnter\nEnter\ntext:PETROV\nEnter\ntext:TM-21\nEnter\n";
}

inline const headless::Screen* ScreenOf(const headless::Result& r, int snap) {
  if (snap < 0) return r.final ? &*r.final : nullptr;
  return std::size_t(snap) < r.snaps.size() ? &r.snaps[std::size_t(snap)] : nullptr;
}

// A folder of its own with the demo's start-up file and the fixture course.
class LessonFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("lesson_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(fs::path(SOURCE_DIR) / "courses/demo/VERANT.SYS", dir_ / "VERANT.SYS");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The demo's system section with the given lesson sections.
  void BuildCourse(const std::string& sections, int spare = 8) {
    std::string demo = ReadFile(fs::path(SOURCE_DIR) / "courses/demo/demo.course");
    coursebuild::Course course =
        coursebuild::ParseDescription(demo + sections + "\nspare " + std::to_string(spare) + "\n");
    std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(course);
    std::ofstream out(dir_ / "DEMO.VRX", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A course file of its own from a whole description.
  void BuildFile(const std::string& name, const std::string& description) {
    std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(coursebuild::ParseDescription(description));
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string Course() const { return ReadFile(dir_ / "DEMO.VRX"); }

  headless::Result Play(const std::vector<std::string>& args, const std::string& keys,
                        const std::map<std::string, std::string>& env = {}) {
    headless::Options options;
    options.args = args;
    options.keys = keys;
    options.env = env;
    options.workDir = dir_.string();
    return headless::Run(LESSON_HOST, options);
  }

  fs::path dir_;
};

}  // namespace lesson_fixture
