/*
 * Drives the program for linkages No. 3 and No. 4 through a pipe and reads back what it wrote.
 * SampleNo3 or SampleNo4 gives a case that tests may alter, InputLines or FinishedRun turns it
 * into answers in the order of the questions, and RunDynam34 feeds them in. From the result
 * BeforeFinalClear recovers the last screen, while SplitReport and PositionsOf take the bytes of
 * the two files.
 */
#include "dynam_run.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "report_text.h"

#ifndef DYNAM34_PATH
#error "DYNAM34_PATH must name the program under test"
#endif

namespace dyntest {
namespace {

// Nine significant digits are enough to tell any two floats apart, so the text reads back as the
// same value: 0.1f becomes 0.100000001.
std::string Number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

constexpr float kG = 9.81f;

}  // namespace

ProgramRun RunDynam34(const std::vector<std::string>& lines,
                      const std::function<void(const std::filesystem::path&)>& prepare,
                      const calctest::Environment& environment) {
  return calctest::RunOnFreshDrive(DYNAM34_PATH, lines, environment, prepare);
}

std::string BeforeFinalClear(const std::string& screen) {
  const std::string clear = "\x1b[37;40;0m";
  // The search runs from the end because the same sequence may also occur earlier. If it is not
  // found, the whole output is returned.
  const std::size_t at = screen.rfind(clear);
  return at == std::string::npos ? screen : screen.substr(0, at);
}

LinkageData Case::Oracle() const {
  LinkageData d;
  d.mechanism = mechanism;
  for (int i = 0; i < 8; ++i) d.dims[i] = dims[i];
  d.T = T;
  for (int i = 0; i < 5; ++i) d.G[i] = G[i];
  for (int i = 0; i < 3; ++i) d.JS[i] = JS[i];
  d.JR = JR;
  d.JM = JM;
  return d;
}

Case SampleNo3() {
  Case c;
  c.mechanism = 3;
  // XC, YC, XE, AB, CD, CS3, DE, DS4
  c.dims = {-0.2f, 3.0f, 0.1f, 1.0f, 5.0f, 2.5f, 2.0f, 1.0f};
  // The weights and moments are derived from these lengths and follow when dims are changed here.
  // AB = 1, CD = 5 and DE = 2 give weights of 30, 30, 150, 60 and 60. A test that changes dims
  // afterwards has to adjust them itself.
  const float AB = c.dims[3], CD = c.dims[4], DE = c.dims[6];
  c.G = {30 * AB, 30 * AB, 30 * CD, 30 * DE, 2 * 30 * AB};
  c.JS = {AB * AB * c.G[0] / (kG * 9), CD * CD * c.G[2] / (kG * 9), DE * DE * c.G[3] / (kG * 9)};
  for (int i = 0; i < c.S; ++i) c.PC.push_back(100.0f + 20.0f * static_cast<float>(i));
  return c;
}

Case SampleNo4() {
  Case c;
  c.mechanism = 4;
  // XC, YC, YD, AS1, CB, CS3, BD, BS4
  c.dims = {0.3f, 0.4f, 0.2f, 0.3f, 1.0f, 0.5f, 3.0f, 1.5f};
  const float XC = c.dims[0], CB = c.dims[4], BD = c.dims[6];
  // Link 1 has a lower bound, not a reference: 30 x (XC + CB) = 39, and 45 lies above it.
  c.G = {45.0f, 0.5f * 30 * CB, 30 * CB, 30 * BD, 30 * BD};
  c.JS = {2.0f * (XC + CB) * (XC + CB) * c.G[0] / (kG * 10), CB * CB * c.G[2] / (kG * 10),
          BD * BD * c.G[3] / (kG * 10)};
  for (int i = 0; i < c.S; ++i) c.PC.push_back(150.0f - 5.0f * static_cast<float>(i));
  return c;
}

std::vector<std::string> InputLines(const Case& c) {
  std::vector<std::string> lines = {std::to_string(c.mechanism), "Y", c.report, c.handOver, "N"};
  for (float d : c.dims) lines.push_back(Number(d));
  lines.push_back("N");
  for (float v : {c.N1, c.T}) lines.push_back(Number(v));
  lines.push_back(std::to_string(c.S));
  lines.push_back(Number(c.DFI));
  lines.push_back("N");
  for (float g : c.G) lines.push_back(Number(g));
  lines.push_back("N");
  for (float pc : c.PC) lines.push_back(Number(pc));
  lines.push_back("N");
  for (float js : c.JS) lines.push_back(Number(js));
  for (float v : {c.JR, c.DELTZ, c.JM}) lines.push_back(Number(v));
  // This N and the six values before it are the tail that the refused-inertia case of the dialogue
  // tests cuts off.
  lines.push_back("N");
  return lines;
}

std::vector<std::string> FinishedRun(const Case& c) {
  std::vector<std::string> lines = InputLines(c);
  lines.push_back("3");
  if (c.JM > 0) lines.push_back("N");
  lines.push_back("N");
  return lines;
}

std::vector<std::string> SplitReport(const std::string& bytes, bool* crlf) {
  calctest::ReportLines report = calctest::SplitReport(bytes);
  if (crlf != nullptr) *crlf = report.wellFormed;
  return std::move(report.lines);
}

std::vector<FilePosition> PositionsOf(const std::string& file, int items) {
  std::vector<FilePosition> positions;
  auto real = [&](std::size_t offset) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(file[offset + i]);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
  };
  const std::size_t first = 1 + 4 * static_cast<std::size_t>(items) + 2;
  for (std::size_t at = first; at + 18 <= file.size(); at += 18) {
    // Only the leading length of a record is compared. A lone end mark after the last record never
    // gets this far, as the loop needs 18 bytes.
    if (static_cast<unsigned char>(file[at]) != 0x10) break;
    positions.push_back({real(at + 1), real(at + 5), real(at + 9), real(at + 13)});
  }
  return positions;
}

}  // namespace dyntest
