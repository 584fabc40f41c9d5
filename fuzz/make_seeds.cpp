// Writes the seed corpora of the fuzz targets into a folder, one subfolder
// per target, from the fixtures: the demo course and its start-up file, the
// frames of its description, hand-over files of a few calculations, and the
// text seeds kept in fuzz/seeds.
//
//   make_seeds OUT DEMO_SOURCE_FOLDER TEXT_SEEDS_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "coursebuild.h"
#include "fuzz_support.h"
#include "handover.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Makes the target's subfolder on first use; a seed of the same name already there is overwritten.
void Seed(const fs::path& out, const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(out / target);
  fuzz::WriteFile(out / target / name, bytes);
}

// `positions` must be at least 2, because the first value of each record divides by positions - 1.
// With 13 positions it advances by 360 / 12 = 30 and ends at exactly 360.
handover::HandOverData Calculation(int positions, float t) {
  handover::HandOverData data;
  for (std::size_t i = 0; i < data.header.dimensions.size(); ++i)
    data.header.dimensions[i] = 0.1f * float(i + 1);
  data.header.t = t;
  data.header.s = positions;
  for (std::size_t i = 0; i < data.header.g.size(); ++i) data.header.g[i] = 50.0f * float(i + 1);
  for (std::size_t i = 0; i < data.header.moments.size(); ++i) data.header.moments[i] = 0.01f * float(i + 1);
  for (int k = 0; k < positions; ++k)
    data.positions.push_back(
        {360.0f * float(k) / float(positions - 1), 100.0f * float(k), 10.0f + float(k), -1.0f});
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_seeds OUT DEMO_SOURCE_FOLDER TEXT_SEEDS_FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path demo = argv[2];
  const fs::path texts = argv[3];
  // Clears seeds of earlier runs, so OUT must not contain the two input folders, which are read
  // only after this.
  fs::remove_all(out);

  const std::string description = fuzz::ReadFile(demo / "demo.course");
  const std::string startup = fuzz::ReadFile(demo / "VERANT.SYS");
  coursebuild::Course course = coursebuild::ParseDescription(description);
  const std::string file = Bytes(coursebuild::BuildCourse(course));

  Seed(out, "course_file", "demo.vrx", file);
  // The saved_state target takes its first byte as flags, so each of the four values of bits 0 and
  // 1 gets a seed: '\2' becomes demo-2.vrx. The count-and-character constructor keeps the zero
  // byte, which a C string would lose.
  for (char flags : {'\0', '\1', '\2', '\3'})
    Seed(out, "saved_state", std::string("demo-") + char('0' + flags) + ".vrx", std::string(1, flags) + file);

  // Counts on across sections, so frames of different sections never share a file name.
  int frame = 0;
  for (const coursebuild::Section& section : course.sections)
    for (const coursebuild::Frame& f : section.frames)
      Seed(out, "frame_render", "frame-" + std::to_string(++frame), Bytes(coursebuild::FrameStream(f)));

  Seed(out, "startup", "demo", "VERANT,LINKS(3-5),DEMO.VRX,-,TEXT/S/N\n" + startup);
  // The target splits its input at the first line feed, so a leading one means an empty command
  // tail.
  Seed(out, "startup", "empty-tail", "\n" + startup);

  // Each mechanism gets both signs of T, and 37 positions is the largest S the target lets pass.
  for (int mechanism : {3, 5, 9}) {
    Seed(out, "handover", "no" + std::to_string(mechanism) + "-marked",
         handover::EncodeFile(mechanism, Calculation(13, 1.0f), true));
    Seed(out, "handover", "no" + std::to_string(mechanism) + "-open",
         handover::EncodeFile(mechanism, Calculation(37, -1.0f), false));
  }

  // A subfolder's name is the target its files go to. These come last, so a text seed replaces a
  // generated one of the same name.
  for (const fs::directory_entry& folder : fs::directory_iterator(texts)) {
    if (!folder.is_directory()) continue;
    for (const fs::directory_entry& seed : fs::directory_iterator(folder.path()))
      Seed(out, folder.path().filename().string(), seed.path().filename().string(),
           fuzz::ReadFile(seed.path()));
  }
  return 0;
}
