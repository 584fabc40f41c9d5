// The report file and the hand-over file of dynam34, byte for byte: the
// report's lines are built here from the layout it must have (texts, blanks,
// field widths), the hand-over file from the record format.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cp866.h"
#include "drive_links.h"
#include "dynam_run.h"
#include "output_faults.h"
#include "expected_report.h"
#include "write_fault.h"

namespace dyntest {
namespace {

using dyncheck::Blanks;
using dyncheck::Cp;
using dyncheck::F;

// Cuts a report row into numbers after `lead` characters.
std::vector<double> Cut(const std::string& row, int lead, const std::vector<int>& widths) {
  return dyncheck::Cut(row, static_cast<std::size_t>(lead), widths);
}

// A run of dynam34 linked dynamically, for the runs with the write-fault
// layer (a static program never loads it); otherwise as RunDynam34.
ProgramRun RunPreloadable(const std::vector<std::string>& lines,
                          const std::function<void(const std::filesystem::path&)>& prepare,
                          const calctest::Environment& environment) {
  return calctest::RunOnFreshDrive(DYNAM34_PRELOADABLE, lines, environment, prepare);
}

std::size_t LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(start, 0) == 0) return i;
  }
  return lines.size();
}

std::string Word(float value) {
  std::string bytes(4, '\0');
  std::uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
  return bytes;
}

std::string WordOf(std::int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

// The constant part of the reduced moment of inertia, in the program's order.
float J0Of(const Case& c) {
  if (c.mechanism == 3) return c.JR + c.JS[0] + c.JM;
  const float AS1 = c.dims[3];
  const float J1A = c.JS[0] + (c.G[0] / 9.81f) * AS1 * AS1;
  return c.JR + J1A + c.JM;
}

// The whole report of a finished calculation: the shared layout with the
// linkage's own lines.
std::vector<std::string> ExpectedReport(const Case& c, const std::vector<std::string>& actual,
                                        const std::vector<FilePosition>& positions) {
  std::string dims = Blanks(5);
  for (float d : c.dims) dims += F(d, 6, 3) + " ";
  const dyncheck::ReportCase report{
      .mechanism = c.mechanism,
      .dimensionLines = {Blanks(8) + (c.mechanism == 3
                                          ? "XC     YC     XE     AB     CD     CS3    DE     DS4"
                                          : "XC     YC     YD     AS1    CB     CS3    BD     BS4"),
                         dims},
      .inertiaLines = {Blanks(3) + "JS1       JS3       JS4      JR        JM        J0       DELTZ",
                       Blanks(1) + Cp("кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"),
                       F(c.JS[0], 7, 4) + Blanks(3) + F(c.JS[1], 7, 4) + Blanks(3) + F(c.JS[2], 7, 4) +
                           Blanks(1) + F(c.JR, 8, 3) + Blanks(2) + F(c.JM, 8, 3) + Blanks(2) +
                           F(J0Of(c), 8, 3) + Blanks(2) + F(c.DELTZ, 8, 3) + Blanks(2)},
      .T = c.T,
      .G = {c.G.begin(), c.G.end()},
      .JM = c.JM,
      .N1 = c.N1,
      .PC = c.PC};
  std::vector<dyncheck::ReportPosition> shown;
  for (const FilePosition& p : positions) shown.push_back({p.FI, p.OM, p.EP});
  return dyncheck::ExpectedReport(report, actual, shown);
}

struct GoldenCase {
  const char* name;
  Case c;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

GoldenCase No3WithoutFlywheel() {
  Case c = SampleNo3();
  return {"No3_without_flywheel", c};
}

GoldenCase No4WithFlywheelClockwise() {
  Case c = SampleNo4();
  c.T = -1;
  c.JM = 2.5f;
  c.DELTZ = 0.125f;
  return {"No4_with_flywheel_clockwise", c};
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ReportIsTheLayoutLineForLine) {
  const Case& c = GetParam().c;
  const ProgramRun run = RunDynam34(FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  const std::string bytes = ReadBytes(run.drive / "r.dat");
  bool crlf = false;
  const auto actual = SplitReport(bytes, &crlf);
  EXPECT_TRUE(crlf);
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), 21);
  ASSERT_EQ(positions.size(), static_cast<std::size_t>(c.S));
  const auto expected = ExpectedReport(c, actual, positions);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cp866::ToUtf8(actual[i]), cp866::ToUtf8(expected[i])) << "line " << i + 1;
  }
}

TEST_P(Golden, HandOverFileIsItsRecordsByteForByte) {
  const Case& c = GetParam().c;
  const ProgramRun run = RunDynam34(FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  const std::string file = ReadBytes(run.drive / "h.fpd");
  ASSERT_EQ(file.size(), 1u + 86u + 18u * c.S);  // closed at the program's end: no end mark

  // Marker; record 1 of 21 items in one block of 84 bytes.
  std::string golden = "\x4B\x54";
  for (float d : c.dims) golden += Word(d);
  golden += Word(c.T) + WordOf(c.S);
  for (float g : c.G) golden += Word(g);
  for (float js : c.JS) golden += Word(js);
  golden += Word(c.JR) + Word(c.JM) + Word(J0Of(c)) + "\x54";
  // Position records of 16 bytes: FI, PC, OM, EP. FI, OM and EP are computed;
  // they are taken from the file at their offsets and checked against the report.
  const auto positions = PositionsOf(file, 21);
  ASSERT_EQ(positions.size(), static_cast<std::size_t>(c.S));
  const auto report = SplitReport(ReadBytes(run.drive / "r.dat"), nullptr);
  const std::size_t energyRows = LineStarting(report, Blanks(2) + "No.   FI       ASS") + 2;
  ASSERT_LT(energyRows + c.S, report.size() + 1);
  for (int i = 0; i < c.S; ++i) {
    golden += "\x10" + Word(positions[i].FI) + Word(c.PC[i]) + Word(positions[i].OM) + Word(positions[i].EP) +
              "\x10";
    const auto row = Cut(report[energyRows + i], 2, {2, 8, 10, 10, 9, 8, 10, 9});
    EXPECT_NEAR(row[1], positions[i].FI, 0.006);
    EXPECT_NEAR(row[4], positions[i].OM, 0.0006);
    EXPECT_NEAR(row[7], positions[i].EP, 0.0006);
  }
  EXPECT_EQ(file, golden);
  // Position 1 starts the working stroke; the angle steps by DFI in the sense
  // of rotation (for No. 4 clockwise as 360 - angle).
  for (int i = 1; i < c.S; ++i) {
    EXPECT_NEAR(std::fmod(positions[i].FI - positions[i - 1].FI + 720.0, 360.0), c.DFI, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Linkages, Golden,
                         ::testing::Values(No3WithoutFlywheel(), No4WithFlywheelClockwise()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandOverLife, RestartInTheSameRunEndsTheFirstFileWithTheEndMark) {
  Case c = SampleNo3();
  std::vector<std::string> lines = InputLines(c);
  lines.push_back("3");  // finish at the quiz: report and hand-over records written
  lines.push_back("Y");  // start again from the beginning
  lines.push_back("Y");  // continue past the title
  lines.push_back("b:\\second.dat");
  lines.push_back("b:\\second.fpd");
  const ProgramRun run = RunDynam34(lines);  // the input ends at the next question
  EXPECT_EQ(run.exitStatus, 0);
  const std::string first = ReadBytes(run.drive / "h.fpd");
  ASSERT_EQ(first.size(), 322u);
  EXPECT_EQ(static_cast<unsigned char>(first.back()), 0x82);
  EXPECT_EQ(ReadBytes(run.drive / "second.fpd"), "\x4B");
  EXPECT_TRUE(std::filesystem::exists(run.drive / "second.dat"));
}

TEST(HandOverLife, NamedAndAbandonedFileHoldsMarkerAndEndMark) {
  const ProgramRun run = RunDynam34({"3", "Y", "b:\\a.dat", "b:\\a.fpd", "Y", "b:\\b.dat", "b:\\b.fpd", "N"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(ReadBytes(run.drive / "a.fpd"), "\x4B\x82");
  EXPECT_EQ(ReadBytes(run.drive / "b.fpd"), "\x4B");
  EXPECT_EQ(ReadBytes(run.drive / "a.dat"), "");
}

TEST(HandOverLife, NamesGoThroughTheDriveMappingWithoutCase) {
  Case c = SampleNo3();
  c.report = "  B:\\Rep.DAT  ";
  c.handOver = "b:\\HAND.fpd";
  const ProgramRun run = RunDynam34(FinishedRun(c));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(ReadBytes(run.drive / "Rep.DAT").empty());
  EXPECT_EQ(ReadBytes(run.drive / "HAND.fpd").size(), 321u);
}

TEST(HandOverLife, FileThatCannotBeCreatedEndsWithStatusOne) {
  const ProgramRun run = RunDynam34({"3", "Y", "b:\\no\\r.dat"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(cp866::ToUtf8(run.screen).find("Не удается создать файл b:\\no\\r.dat"), std::string::npos);
}

// Steady motion impossible and the calculation finished at the STOP screen:
// the law of motion stands as far as it got, the failing position holds Q.
TEST(StopAndFinish, WritesTheTablesAsTheyStand) {
  Case c = SampleNo3();
  c.PC.assign(c.S, 100000.0f);
  std::vector<std::string> lines = InputLines(c);
  lines.push_back("3");  // finish at the STOP screen
  lines.push_back("N");
  const ProgramRun run = RunDynam34(lines);
  ASSERT_EQ(run.exitStatus, 0);
  const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), 21);
  ASSERT_EQ(positions.size(), 13u);
  EXPECT_NEAR(positions[0].OM, 3.1415925 * c.N1 / 30, 1e-4);
  std::size_t failing = 1;
  while (failing < positions.size() && positions[failing].OM > 0) ++failing;
  ASSERT_LT(failing, positions.size());
  EXPECT_LT(positions[failing].OM, 0.0f);  // Q, negative
  EXPECT_EQ(positions[failing].EP, 0.0f);
  for (std::size_t i = failing + 1; i < positions.size(); ++i) {
    EXPECT_EQ(positions[i].OM, 0.0f);
    EXPECT_EQ(positions[i].EP, 0.0f);
  }
  const auto report = SplitReport(ReadBytes(run.drive / "r.dat"), nullptr);
  const std::size_t deltr =
      LineStarting(report, Blanks(7) + Cp("КОЭФФИЦИЕНТ НЕРАВНОМЕРНОСТИ ДВИЖЕНИЯ    DELTR ="));
  ASSERT_LT(deltr, report.size());
  EXPECT_EQ(report[deltr].substr(report[deltr].size() - 7), "9.99999");
  // No pass before: the speeds of the previous pass are zeros.
  EXPECT_EQ(report[deltr + 1].substr(report[deltr + 1].size() - 7), "  0.000");
}

// Report and hand-over names that lead through a link out of the drive's
// folder cannot be created; links inside the folder are written through.
TEST(Links, FilesStayInTheDriveFolder) {
  const auto links = [](const std::filesystem::path& drive) { drive_links::MakeLinks(drive); };
  const std::vector<std::vector<std::string>> refused = {
      {"3", "Y", "b:\\out.dat"},
      {"3", "Y", "b:\\od\\r.dat"},
      {"3", "Y", "b:\\r.dat", "b:\\out.dat"},
      {"3", "Y", "b:\\r.dat", "b:\\od\\h.fpd"},
  };
  for (const std::vector<std::string>& lines : refused) {
    const ProgramRun run = RunDynam34(lines, links);
    EXPECT_EQ(run.exitStatus, 1) << lines.back();
    EXPECT_NE(cp866::ToUtf8(run.screen).find("Не удается создать файл " + lines.back()), std::string::npos)
        << lines.back();
    const drive_links::Outcome after = drive_links::Look(run.drive);
    EXPECT_TRUE(after.outsideUnchanged) << lines.back();
    EXPECT_TRUE(after.outsideHasNoNewFile) << lines.back();
  }
  Case c = SampleNo3();
  c.report = "b:\\in.dat";
  const ProgramRun run = RunDynam34(FinishedRun(c), links);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(drive_links::Look(run.drive).innerWritten);
}

// The report and the hand-over file under failures: files of the same
// names are replaced only by complete ones. Each flush, close and rename of
// either new file, and writes spread over them, fail in turn: the run says
// so and ends with 1, each file is the old one or the complete new one (the
// report is put in place before the hand-over file is closed), and nothing
// else is left beside them.
constexpr char kOldReport[] = "the report of yesterday\r\n";
constexpr char kOldHandOver[] = "\x4B\x82";

void OldFiles(const std::filesystem::path& drive) {
  std::ofstream(drive / "r.dat", std::ios::binary) << kOldReport;
  std::ofstream(drive / "h.fpd", std::ios::binary) << kOldHandOver;
}

TEST(OutputFiles, FilesThatCannotBeWrittenWholeLeaveTheOldOnes) {
  const std::vector<std::string> lines = FinishedRun(SampleNo3());
  for (const char* watched : {"r.dat", "h.fpd"}) {
    const calctest::TempFolder logs("dynam34-faults");
    const std::string log = (logs.Path() / "log").string();
    const ProgramRun clean = RunPreloadable(
        lines, OldFiles,
        write_fault::Pairs(write_fault::Variables(WRITE_FAULT_LIBRARY, {watched, 0, {}, "ENOSPC", log})));
    ASSERT_EQ(clean.exitStatus, 0);
    const std::string newReport = ReadBytes(clean.drive / "r.dat"),
                      newHandOver = ReadBytes(clean.drive / "h.fpd");
    ASSERT_NE(newReport, kOldReport);
    ASSERT_NE(newHandOver, kOldHandOver);
    const std::vector<write_fault::Operation> operations = write_fault::ReadLog(log);
    ASSERT_FALSE(operations.empty()) << watched << ": the write-fault layer saw nothing";
    for (int at : output_faults::Chosen(operations)) {
      const std::string what =
          std::string(watched) + ": " + operations[std::size_t(at - 1)].kind + " " + std::to_string(at);
      const ProgramRun run = RunPreloadable(
          lines, OldFiles,
          write_fault::Pairs(write_fault::Variables(WRITE_FAULT_LIBRARY, {watched, at, {}, "EIO", ""})));
      EXPECT_EQ(run.exitStatus, 1) << what;
      const std::string screen = cp866::ToUtf8(run.screen);
      EXPECT_TRUE(screen.find("Ошибка записи файла b:\\") != std::string::npos ||
                  screen.find("Не удается создать файл b:\\") != std::string::npos)
          << what;
      const std::string report = ReadBytes(run.drive / "r.dat"), handOver = ReadBytes(run.drive / "h.fpd");
      EXPECT_TRUE(report == kOldReport || report == newReport) << what;
      EXPECT_TRUE(handOver == kOldHandOver || handOver == newHandOver) << what;
      EXPECT_EQ(std::string(watched) == "r.dat" ? report : handOver,
                std::string(watched) == "r.dat" ? kOldReport : kOldHandOver)
          << what << ": the file that failed";
      EXPECT_EQ(output_faults::Names(run.drive), (std::set<std::string>{"h.fpd", "r.dat"})) << what;
    }
  }
}

// A run stopped by a signal while its files are open leaves the old files.
TEST(OutputFiles, AnInterruptedRunLeavesTheOldFiles) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const calctest::TempFolder folder("dynam34-interrupted");
    const std::filesystem::path drive = folder.Path() / "drive-b";
    std::filesystem::create_directories(drive);
    OldFiles(drive);
    const output_faults::Interrupted run = output_faults::RunAndInterrupt(
        DYNAM34_FILE, {"3", "Y", "b:\\r.dat", "b:\\h.fpd"}, folder.Path(), drive, signal);
    EXPECT_TRUE(run.caughtWriting) << signal;
    EXPECT_EQ(run.status, 128 + signal);
    EXPECT_EQ(ReadBytes(drive / "r.dat"), kOldReport) << signal;
    EXPECT_EQ(ReadBytes(drive / "h.fpd"), kOldHandOver) << signal;
    EXPECT_EQ(output_faults::Names(drive), (std::set<std::string>{"h.fpd", "r.dat"})) << signal;
  }
}

// A report or hand-over file named "full" lies on a full disk: it is
// created, and every byte written to it is refused.
TEST(FullDisk, ReportThatCannotBeWrittenEndsWithStatusOne) {
  Case c = SampleNo3();
  c.report = "b:\\full";
  const ProgramRun run = RunPreloadable(FinishedRun(c), {}, write_fault::FullDisk("full"));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(cp866::ToUtf8(run.screen).find("Ошибка записи файла b:\\full"), std::string::npos);
  // A run that failed leaves neither of the files it was writing.
  EXPECT_FALSE(std::filesystem::exists(run.drive / "h.fpd"));
  EXPECT_FALSE(std::filesystem::exists(run.drive / "full"));
}

TEST(FullDisk, HandOverFileThatCannotBeCreatedEndsWithStatusOne) {
  const ProgramRun run =
      RunPreloadable({"3", "Y", "b:\\r.dat", "b:\\full"}, {}, write_fault::FullDisk("full"));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(cp866::ToUtf8(run.screen).find("Не удается создать файл b:\\full"), std::string::npos);
}

}  // namespace
}  // namespace dyntest
