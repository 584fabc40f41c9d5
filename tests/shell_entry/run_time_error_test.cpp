// A run-time error: "/code/" on a cleared screen, a key, then the code as
// the exit code. Run in a child process with the headless front end, whose
// final screen the parent reads back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "entry.h"
#include "pc/machine.h"

namespace fs = std::filesystem;

namespace {

std::string ScreenFile() {
  return (fs::temp_directory_path() / ("runtime_error_" + std::to_string(::getpid()))).string();
}

void BootHeadless(const std::string& screen, const char* keys) {
  setenv("PC_FRONTEND", "headless", 1);
  setenv("PC_SCREEN", screen.c_str(), 1);
  setenv("PC_KEYS", keys, 1);
  char name[] = "verant";
  char* argv[] = {name, nullptr};
  pc::Boot(1, argv);
}

std::string FinalScreenRow(const std::string& path, int row) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line) && line != "--- final ---") {
  }
  for (int r = 0; r <= row && std::getline(in, line); ++r) {
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

TEST(RunTimeErrorHook, ShowsTheCodeAndEndsWithItAfterAKey) {
  std::string screen = ScreenFile();
  EXPECT_EXIT(
      {
        BootHeadless(screen, "Enter");
        shell::WriteOutputLine("text before the error");
        shell::RunTimeErrorHook(203);
      },
      ::testing::ExitedWithCode(203), "");
  EXPECT_EQ(FinalScreenRow(screen, 0), "/203/");
  EXPECT_EQ(FinalScreenRow(screen, 1), "");  // the screen was cleared
  fs::remove(screen);
}

TEST(RunTimeErrorHook, WaitsForTheKey) {
  std::string screen = ScreenFile();
  // Without a key the run is still waiting when the script runs out.
  EXPECT_EXIT(
      {
        BootHeadless(screen, "");
        shell::RunTimeErrorHook(201);
      },
      ::testing::ExitedWithCode(125), "");
  EXPECT_EQ(FinalScreenRow(screen, 0), "/201/");
  fs::remove(screen);
}

}  // namespace
