// coursebuild DESCRIPTION COURSE.VRX [START-UP.SYS]
// Builds a course file (and, when asked, the start-up file the description
// holds between the lines "startup" and "endstartup").
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "coursebuild.h"
#include "frame_images.h"

// Returns 2 for wrong arguments or a bad key setting, and 1 when reading, building or writing
// fails.
int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: coursebuild DESCRIPTION COURSE.VRX [START-UP.SYS]\n";
    return 2;
  }
  // Tested up front because PasswordKey would quietly fall back to 75 and the passwords would be
  // stored with a key nobody asked for.
  if (std::uint8_t key = 0; !coursebuild::ReadPasswordKey(key)) {
    std::cerr << "coursebuild: VERANT_PASSWORD_KEY must be a number from 0 to 255 (decimal or 0x-hex)\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "coursebuild: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // The whole course is built in memory before the output is opened, so a faulty description
    // leaves an existing course file untouched.
    coursebuild::Course course = coursebuild::ParseDescription(text.str());
    coursebuild::EncodeFrameImages(course, std::filesystem::path(argv[1]).parent_path());
    std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(course);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing here brings out write errors that would otherwise surface only when the stream is
    // closed, unnoticed.
    if (!out.flush()) {
      std::cerr << "coursebuild: cannot write " << argv[2] << "\n";
      return 1;
    }
    // The course file is already written at this point and stays even if the start-up file fails.
    if (argc == 4) {
      std::ofstream sys(argv[3], std::ios::binary | std::ios::trunc);
      sys << coursebuild::StartupFile(course);
      if (!sys.flush()) {
        std::cerr << "coursebuild: cannot write " << argv[3] << "\n";
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "coursebuild: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
