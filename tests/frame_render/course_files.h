// Course and start-up files for a test, built from a course description in
// a fresh folder of their own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "coursebuild.h"

namespace frame_fixture {

namespace fs = std::filesystem;

// The start-up file's items up to the vocabulary: compose flag, text mode 3,
// EGA/VGA, no display code page, picture mode 0, one page, colours 1 and 14
// ('>' is 14), the window colours.
inline std::string StartupHead(bool compose) {
  return std::string(compose ? "+" : "-") + "\n3\n1\n0\n0\n-\n1\n>\n07\n07\n00\n70\n17\n87\n20\n47\n";
}

// A scratch folder holding COURSE.VRX and VERANT.SYS.
class CourseFolder {
 public:
  explicit CourseFolder(const std::string& tag) {
    dir_ = fs::temp_directory_path() / ("frames_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~CourseFolder() { fs::remove_all(dir_); }
  CourseFolder(const CourseFolder&) = delete;
  CourseFolder& operator=(const CourseFolder&) = delete;

  // `description` holds sections and frames and a startup ... endstartup part.
  void Build(const std::string& description) {
    coursebuild::Course course = coursebuild::ParseDescription(description);
    std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(course);
    std::ofstream(dir_ / "COURSE.VRX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(dir_ / "VERANT.SYS", std::ios::binary) << coursebuild::StartupFile(course);
  }

  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

}  // namespace frame_fixture
