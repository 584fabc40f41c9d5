// The calculation programs built on the shared frames: a report name that
// leads through a link out of the drive's folder cannot be created, a link
// inside the folder is written through. (kinem14, dynam34 and forces34 have
// fuller tests of their own.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cp866.h"
#include "drive_links.h"
#include "pipe_run.h"

namespace {

struct Program {
  const char* path;
  std::vector<std::string> beforeName;  // the lines typed before the report's name
};

TEST(ReportLinks, StayInTheDriveFolder) {
  const Program programs[] = {
      {KINEM58_PATH, {"5"}},      {KINEM910_PATH, {"9"}},    {DYNAM56_PATH, {"5", "Y"}},
      {DYNAM78_PATH, {"7", "Y"}}, {DYNAM9_PATH, {"9", "Y"}},
  };
  const auto links = [](const std::filesystem::path& drive) { drive_links::MakeLinks(drive); };
  for (const Program& program : programs) {
    for (const char* name : {"b:\\out.dat", "b:\\od\\new.dat"}) {
      std::vector<std::string> lines = program.beforeName;
      lines.insert(lines.end(), {name, "\x1a"});
      const calctest::ProgramRun run = calctest::RunOnFreshDrive(program.path, lines, {}, links);
      EXPECT_EQ(run.exitStatus, 1) << program.path << " " << name;
      const std::string screen = cp866::ToUtf8(run.screen);
      EXPECT_TRUE(screen.find("СОЗДАТЬ ФАЙЛ " + std::string(name)) != std::string::npos ||
                  screen.find("создать файл " + std::string(name)) != std::string::npos)
          << program.path << " " << name;
      const drive_links::Outcome after = drive_links::Look(run.drive);
      EXPECT_TRUE(after.outsideUnchanged) << program.path << " " << name;
      EXPECT_TRUE(after.outsideHasNoNewFile) << program.path << " " << name;
    }
    std::vector<std::string> lines = program.beforeName;
    lines.insert(lines.end(), {"b:\\in.dat", "\x1a"});
    const calctest::ProgramRun run = calctest::RunOnFreshDrive(program.path, lines, {}, links);
    EXPECT_EQ(run.exitStatus, 0) << program.path;
    EXPECT_TRUE(drive_links::Look(run.drive).innerWritten) << program.path;
  }
}

}  // namespace
