// Course builder: makes course files (containers of sections of frames) from
// a readable text description, writing the stored format byte for byte.
// Authoring is not part of the training program; this tool makes the demo
// course and the test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace coursebuild {

struct Branch {
  std::string pattern;  // CP866
  int value = 0;        // 0 right, 1 wrong, others not counted
  std::string section;  // empty: the current section
  int frame = 1;        // 1..256
};

struct Frame {
  int number = 1;                // 1..128
  std::uint8_t header[20] = {};  // header bytes; byte 0 is filled in
  bool header_set[20] = {};      // bytes given explicitly
  std::vector<Branch> branches;
  bool no_branch_table = false;
  std::vector<std::string> lines;  // CP866, up to 24 lines of 80
  bool has_text = false;
  struct Colour {
    int cell;
    std::uint8_t attr;
  };
  std::vector<Colour> colours;        // cell 1..1920
  std::vector<std::uint8_t> picture;  // bytes after the planes
  std::vector<std::uint8_t> raw;      // when set, the whole stream after the header
  bool has_raw = false;
  int padding_after_header = 0;  // bytes between the header and the data
  // `image FILE X Y MODE`: a PNG file for the picture, encoded by
  // EncodeFrameImages (frame_images.h) for the BIOS graphics mode MODE.
  struct Image {
    std::string file;
    int x = 0, y = 0, mode = 0x12;
  };
  std::vector<Image> images;
};

struct Section {
  std::string name;  // CP866, up to 8
  int wrong_limit = 0;
  int time_limit = 0;
  std::string text;      // 16 characters
  std::string password;  // clear, CP866; empty = none
  int statistics = 0;
  std::vector<Frame> frames;
};

struct Course {
  std::string date = "01/01/26";  // 8 characters, record 0 offset 8
  std::string password;           // course password, clear
  std::vector<Section> sections;
  int spare_blocks = 8;        // free blocks at the end of the file
  bool directory_end = false;  // put an end-of-directory entry after the last entry
  int directory_records = 1;
  int saved_state_record = 0;        // record 0 offset 32
  std::vector<std::string> startup;  // lines of the matching start-up file (CP866)
};

// The start-up file's bytes: its lines with CR LF.
std::string StartupFile(const Course& course);

// The scrambling constant of stored passwords: the setting
// VERANT_PASSWORD_KEY (decimal or 0x-hex, 0 to 255), default 75.
std::uint8_t PasswordKey();
// The setting's key; false when it is set to anything but such a number.
bool ReadPasswordKey(std::uint8_t& key);
// The stored form of a clear password: blank-padded to 8, every byte
// decreased by the key, the 8 bytes reversed. Empty gives 8 blanks.
std::string ScramblePassword(const std::string& clear);

// Reads a description; throws std::runtime_error with the line number on a fault.
Course ParseDescription(const std::string& text);

// The bytes of the course file.
std::vector<std::uint8_t> BuildCourse(const Course& course);

// The frame stream of one frame (header, branch table, planes, picture).
std::vector<std::uint8_t> FrameStream(const Frame& frame);

}  // namespace coursebuild
