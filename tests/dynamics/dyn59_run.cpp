/*
 * Turns a described calculation into the lines a student would type, feeds them to the program
 * that serves the linkage, and decodes the files it leaves. A Case59, usually from Sample, passes
 * through InputLines or FinishedRun to RunLinkage, while Oracle hands the same data to the
 * independent calculation. The programs tell answers apart by their order alone, so one line too
 * many or too few shifts all those after it. HeaderOf and PositionsOf read the hand-over file by
 * byte offsets and need the item counts of the linkage. The functions share no changing state.
 */
#include "dyn59_run.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "report_text.h"

namespace dyn59 {
namespace {

// Weights are given in newtons, so dividing by this gives the masses that the moments of inertia
// need.
constexpr float kG = 9.81f;

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> TypedAll(const std::vector<float>& values) {
  std::vector<std::string> lines;
  for (float v : values) lines.push_back(Typed(v));
  return lines;
}

// Starts at the highest byte and shifts downwards, so the result does not depend on the byte order
// of the machine: 00 00 80 3F gives 0x3F800000. The cast keeps bytes from 0x80 up from being
// extended with their sign. The caller must make sure that four bytes are there.
std::uint32_t WordAt(const std::string& file, std::size_t offset) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) {
    word = (word << 8) | static_cast<unsigned char>(file[offset + static_cast<std::size_t>(i)]);
  }
  return word;
}

// memcpy takes over the bit pattern without breaking the aliasing rules; 0x3F800000 becomes 1.0.
float RealAt(const std::string& file, std::size_t offset) {
  const std::uint32_t word = WordAt(file, offset);
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

}  // namespace

// The paths are set at build time. Where one is not defined its case labels vanish too, and the
// number falls through to the empty string.
std::string ProgramOf(int mechanism) {
  switch (mechanism) {
#ifdef DYNAM56_PATH
    case 5:
    case 6:
      return DYNAM56_PATH;
#endif
#ifdef DYNAM78_PATH
    case 7:
    case 8:
      return DYNAM78_PATH;
#endif
#ifdef DYNAM9_PATH
    case 9:
      return DYNAM9_PATH;
#endif
    default:
      return "";
  }
}

ProgramRun RunLinkage(int mechanism, const std::vector<std::string>& lines) {
  const std::string program = ProgramOf(mechanism);
  // Stops with a clear message before an empty program name gets as far as being started.
  if (program.empty()) throw std::runtime_error("no program for this linkage");
  return calctest::RunOnFreshDrive(program, lines);
}

std::string Typed(float value) {
  // Fixed notation: the programs read no exponents.
  char buffer[64];
  // Adds decimals until the text reads back as the same float: 120 stops at "120" and 0.05f at
  // "0.05". If 12 decimals are not enough, the last and longest text is returned. Even the largest
  // float needs no more than 54 characters with its sign and terminator, so the buffer holds it.
  for (int decimals = 0; decimals <= 12; ++decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

// Copies geometry, direction, weights and inertia. N1, S, DFI, PC, DELTZ and NV stay behind, so a
// test that needs them takes them from the case.
Linkage59 Case59::Oracle() const {
  Linkage59 d;
  d.mechanism = mechanism;
  for (float v : dims) d.dims.push_back(v);
  d.T = T;
  for (int i = 0; i < 5; ++i) d.G[i] = G[i];
  for (float v : JS) d.JS.push_back(v);
  d.JR = JR;
  d.JM = JM;
  return d;
}

Case59 Sample(int mechanism) {
  Case59 c;
  c.mechanism = mechanism;
  switch (mechanism) {
    case 5: {
      // XD, YD, XE, AB, AS1, BC, BS2, XS5: the crank's centre of mass is
      // not at its middle.
      c.dims = {3, 0, -3, 1, 0.2f, 4, 2, -3};
      const float reach = 3 + 1 + 4;
      // With a reach of 8 link 2 weighs 1.5 x 30 x 8 = 360, and its moment below is 1.5 x 0.1 x 64
      // x 360 / 9.81, about 352.
      c.G = {30, 1.5f * 30 * reach, 30, 30, 60};
      const float m1 = c.G[0] / kG;
      c.JS = {0.11f * m1, 1.5f * 0.1f * reach * reach * c.G[1] / kG};
      break;
    }
    case 6: {
      // AB, AS1, BD, BS2, XC, DF, DS4, XF
      c.dims = {1, 0, 5, 2.5f, 3, 4, 2, 5};
      c.G = {30, 150, 30, 120, 60};
      // Each moment is a tenth of mass times length squared, with lengths 1, 5 and 4. The third
      // weight has no moment, so the last entry uses G[3].
      c.JS = {0.1f * 1 * c.G[0] / kG, 0.1f * 25 * c.G[1] / kG, 0.1f * 16 * c.G[3] / kG};
      break;
    }
    case 7: {
      // OA, AC, AS2, XA, OS1
      c.dims = {1, 4, 2, -2, 0};
      c.G = {30, 120, 15, 60, 60};
      c.JS = {1 * c.G[0] / kG / 9, 16 * c.G[1] / kG / 9};
      break;
    }
    case 8: {
      // OA, OB, BC, BS3, CD, CS4, A, OS1
      c.dims = {1, -2, 3, 1.5f, 3, 1.5f, -3, 0};
      c.G = {30, 0, 181.8f, 90, 150};
      c.JS = {1 * c.G[0] / kG / 9, 36 * c.G[2] / kG / 9 / 0.85f, 9 * c.G[3] / kG / 9};
      break;
    }
    default: {
      // OA, OC, AB, CB, BD, ED, A, OS1, AS2, CS3, DS4: the crank's centre
      // of mass off its axis.
      c.dims = {1, 4, 4, 3, 1, 4, 2, 0.3f, 2, 1.5f, 2};
      c.G = {30, 150, 90, 120, 180};
      c.JS = {1 * c.G[0] / kG / 9, 25 * c.G[1] / kG / 9, 9 * c.G[2] / kG / 9, 16 * c.G[3] / kG / 9};
      break;
    }
  }
  // A machine with enough inertia for the resistance of the tests.
  if (mechanism >= 8) c.JR = 20;
  // The forces rise from 100 to 340 over the 13 positions, which makes a value read at the wrong
  // position stand out.
  for (int i = 0; i < c.S; ++i) c.PC.push_back(100.0f + 20.0f * static_cast<float>(i));
  return c;
}

// dims is kept in hand-over order, but the programs ask in another order for No. 7 to No. 9, so
// the indices here translate between the two. For No. 8 OS1 is d[7] but is typed second. A changed
// order in Sample has to be followed here. No. 8 and No. 9 have two screens, each with its own
// correction question.
std::vector<std::string> DimensionLines(const Case59& c) {
  const auto& d = c.dims;
  switch (c.mechanism) {
    case 5:
      return Join(TypedAll(d), {"N"});
    case 6:
      return Join(Join({std::to_string(c.NV)}, TypedAll(d)), {"N"});
    case 7:  // asked OA, OS1, AC, AS2, XA
      return Join(TypedAll({d[0], d[4], d[1], d[2], d[3]}), {"N"});
    case 8:  // OA, OS1, OB, BC, BS3; then CD, CS4, A
      return Join(Join(TypedAll({d[0], d[7], d[1], d[2], d[3]}), {"N"}),
                  Join(TypedAll({d[4], d[5], d[6]}), {"N"}));
    default:  // OA, OS1, OC, AB, CB, CS3; then BD, AS2, ED, DS4, A
      return Join(Join(TypedAll({d[0], d[7], d[1], d[2], d[3], d[9]}), {"N"}),
                  Join(TypedAll({d[4], d[8], d[5], d[10], d[6]}), {"N"}));
  }
}

std::vector<std::string> InputLines(const Case59& c) {
  std::vector<std::string> lines;
  // The program for No. 9 serves that linkage alone and asks for no project number.
  if (c.mechanism != 9) lines.push_back(std::to_string(c.mechanism));
  lines = Join(lines, {"Y", c.report, c.handOver, "N"});
  lines = Join(lines, DimensionLines(c));
  lines = Join(lines, {Typed(c.N1), Typed(c.T), std::to_string(c.S), Typed(c.DFI), "N"});
  lines = Join(lines, TypedAll({c.G.begin(), c.G.end()}));
  lines.push_back("N");
  lines = Join(lines, TypedAll(c.PC));
  lines.push_back("N");
  lines = Join(lines, TypedAll(c.JS));
  lines = Join(lines, {Typed(c.JR), Typed(c.DELTZ), Typed(c.JM), "N"});
  return lines;
}

std::vector<std::string> FinishedRun(const Case59& c) {
  std::vector<std::string> lines = InputLines(c);
  lines.push_back("3");
  // The tuning question comes only with a flywheel. Without this condition the N would answer the
  // question about starting again, and one line would be left over.
  if (c.JM > 0) lines.push_back("N");
  lines.push_back("N");
  return lines;
}

std::vector<std::string> SplitReport(const std::string& bytes, bool* crlf) {
  calctest::ReportLines report = calctest::SplitReport(bytes);
  if (crlf != nullptr) *crlf = report.wellFormed;
  return std::move(report.lines);
}

int EpWidth(int mechanism) { return mechanism == 5 ? 8 : 9; }

int FileDimensions(int mechanism) {
  switch (mechanism) {
    case 7:
      return 5;
    case 8:
      return 7;
    case 9:
      return 11;
    default:
      return 8;
  }
}

// The count is that of the JS values plus JR, JM and J0: 2 + 3 = 5 for No. 5 and 4 + 3 = 7 for No.
// 9.
int FileMoments(int mechanism) {
  switch (mechanism) {
    case 5:
    case 7:
      return 5;
    case 9:
      return 7;
    default:
      return 6;
  }
}

FileHeader HeaderOf(const std::string& file, int dimensions, int moments) {
  FileHeader h;
  const int items = dimensions + 2 + 5 + moments;
  const std::size_t length = 4 * static_cast<std::size_t>(items);
  // Three bytes are added for the marker and the length before and after the block. A shorter file
  // gives an empty header with framed false, and all reads below stay inside the file. For No. 6
  // the block is 4 x (8 + 2 + 5 + 6) = 84 bytes.
  if (file.size() < length + 3) return h;
  // A wrong frame does not stop the reading, so a caller has to check framed before relying on the
  // values.
  h.framed = static_cast<unsigned char>(file[0]) == 0x4B && static_cast<unsigned char>(file[1]) == length &&
             static_cast<unsigned char>(file[2 + length]) == length;
  std::size_t at = 2;
  for (int i = 0; i < dimensions; ++i, at += 4) h.dims.push_back(RealAt(file, at));
  h.T = RealAt(file, at);
  // S is the one integer among the reals; read as a float, 13 would come out as a tiny fraction.
  h.S = static_cast<std::int32_t>(WordAt(file, at + 4));
  at += 8;
  for (int i = 0; i < 5; ++i, at += 4) h.G[i] = RealAt(file, at);
  for (int i = 0; i < moments; ++i, at += 4) h.moments.push_back(RealAt(file, at));
  return h;
}

std::vector<FilePosition> PositionsOf(const std::string& file, int items) {
  std::vector<FilePosition> positions;
  const std::size_t first = 1 + 4 * static_cast<std::size_t>(items) + 2;
  // A position takes 18 bytes: a length of 16, four reals and the length again. Reading ends
  // without an error at the first broken frame or when fewer bytes remain, as with a single end
  // mark, so callers should compare the number of positions with S.
  for (std::size_t at = first; at + 18 <= file.size(); at += 18) {
    if (static_cast<unsigned char>(file[at]) != 0x10 || static_cast<unsigned char>(file[at + 17]) != 0x10) {
      break;
    }
    positions.push_back(
        {RealAt(file, at + 1), RealAt(file, at + 5), RealAt(file, at + 9), RealAt(file, at + 13)});
  }
  return positions;
}

}  // namespace dyn59
