// The hand-over file: the data of one finished dynamics calculation, which
// the force-analysis programs read instead of typed data.
//
// Layout (every multi-byte item little-endian, on every machine):
//   0x4B                       file marker
//   record 1                   HandOverHeader
//   records 2 .. S + 1         one HandOverPosition each
//   [0x82]                     optional end mark
// A record of k data bytes is stored in blocks: a full block is
// 0x81, 128 data bytes, 0x81 and the record goes on in the next block; the
// last block is L, L data bytes, L with L = 0 .. 128. Every item is 4 bytes:
// reals IEEE 754 single precision, the one integer S two's complement.
//
// Record 1 holds the mechanism's dimensions (their count and order per
// mechanism, see LayoutOf), T (+1.0 or -1.0), S (integer, 2 .. 37),
// G1 .. G5, then the moments of inertia ending with J0. A position record
// holds FI (degrees), PC (N), OM (rad/s), EP (rad/s^2).
//
// Writing: Writer::Create as soon as the name is typed (the file then holds
// the marker), Writer::WriteCalculation once a calculation is finished,
// Writer::CloseWithEndMark when the file-name dialogue runs again, and
// Writer::Close (or the destructor) at the end of the program, which leaves
// the file without an end mark. Readers accept both endings.
//
// Reading: Read / Parse check the marker, the framing, the length of
// record 1 against the mechanism, T = +1 or -1, S within 1 .. 37 and that all
// S position records are there; on failure nothing is stored in the output
// and ReadResult::message holds a text to show the student (UTF-8; convert
// with cp866::Text before it goes to the screen).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "output_file.h"

namespace handover {

inline constexpr unsigned char kFileMarker = 0x4B;
inline constexpr unsigned char kFullBlock = 0x81;
inline constexpr unsigned char kEndMark = 0x82;
inline constexpr int kBlockSize = 128;
inline constexpr int kMaxPositions = 37;
inline constexpr int kMaxDimensions = 11;
inline constexpr int kMaxMoments = 7;
inline constexpr int kPositionItems = 4;

// Items of record 1 for one mechanism: the number of dimensions and of
// moments of inertia (the moments end with JR, JM, J0).
struct HeaderLayout {
  int dimensions = 0;
  int moments = 0;
};

// The layout of mechanism No. 3 .. No. 9; {0, 0} for any other number.
HeaderLayout LayoutOf(int mechanism);

// The number of 4-byte items of record 1: dimensions + T + S + 5 weights +
// moments (21 for No. 3 and No. 4). 0 for an unknown mechanism.
int HeaderItems(int mechanism);

struct HandOverHeader {
  std::array<float, kMaxDimensions> dimensions{};  // the first LayoutOf().dimensions are used
  float t = 1.0f;                                  // +1 counter-clockwise, -1 clockwise
  std::int32_t s = 0;                              // number of positions
  std::array<float, 5> g{};                        // G1 .. G5
  std::array<float, kMaxMoments> moments{};        // JS.., JR, JM, J0 (LayoutOf().moments used)
};

struct HandOverPosition {
  float fi = 0.0f;  // input-link angle, degrees
  float pc = 0.0f;  // force of production resistance, N
  float om = 0.0f;  // angular speed, rad/s
  float ep = 0.0f;  // angular acceleration, rad/s^2
};

struct HandOverData {
  HandOverHeader header;
  std::vector<HandOverPosition> positions;  // header.s entries
};

// --- Items and framing ------------------------------------------------------

void AppendReal(std::string& record, float value);
void AppendInteger(std::string& record, std::int32_t value);
float RealAt(std::string_view record, std::size_t offset);
std::int32_t IntegerAt(std::string_view record, std::size_t offset);

// The stored bytes of one record of any length, in blocks.
std::string FrameRecord(std::string_view data);

// The data bytes of record 1 and of one position record.
std::string HeaderRecord(int mechanism, const HandOverHeader& header);
std::string PositionRecord(const HandOverPosition& position);

// The whole file: marker, record 1, the header.s position records (taken
// from `positions`, which must hold that many) and, when asked, the end mark.
std::string EncodeFile(int mechanism, const HandOverData& data, bool endMark);

// --- Reading ---------------------------------------------------------------

enum class ReadStatus {
  kOk,
  kCannotOpen,        // the file does not exist or cannot be read
  kBadMarker,         // first byte is not 0x4B
  kBadLength,         // a length byte outside 0x00 .. 0x82, or a trailing copy that differs
  kCutShort,          // the file ends inside a block
  kNoHeader,          // end mark or end of file before record 1
  kWrongMechanism,    // record 1 does not have the mechanism's number of items
  kBadDirection,      // T is neither +1 nor -1
  kBadCount,          // S outside 1 .. 37
  kMissingPositions,  // fewer than S position records
  kShortPosition,     // a position record with fewer than four items
};

struct ReadResult {
  ReadStatus status = ReadStatus::kOk;
  std::string message;  // UTF-8 text for the student; empty when kOk
  bool ok() const { return status == ReadStatus::kOk; }
};

// The text shown for a status (UTF-8).
std::string MessageOf(ReadStatus status);

// Reads the next record starting at `pos` (which then stands after it).
// Returns kOk with the record's bytes, kNoHeader when the file ends there
// (end mark or physical end), or the framing error.
ReadStatus NextRecord(std::string_view file, std::size_t& pos, std::string& record);

// Checks and decodes a whole file image for `mechanism` (3 .. 9).
// `out` is changed only when the result is ok.
ReadResult Parse(std::string_view file, int mechanism, HandOverData& out);

// Reads the file at a host path (map DOS names with pc::HostPath first).
ReadResult Read(const std::string& hostPath, int mechanism, HandOverData& out);

// --- Writing ---------------------------------------------------------------

// One open hand-over file. Errors are returned as false, with Error() giving
// a text to show (UTF-8); the caller decides how the program ends.
class Writer {
 public:
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer();  // closes as Close() does

  // Creates the file (an existing one is replaced) and writes the marker.
  // An open file is first closed with the end mark.
  bool Create(const std::string& hostPath);
  // Appends record 1 and the header.s position records.
  bool WriteCalculation(int mechanism, const HandOverHeader& header, const HandOverPosition* positions);
  // Appends the end mark and closes (the file-name dialogue runs again).
  bool CloseWithEndMark();
  // Closes the file unchanged (the program ends).
  bool Close();

  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Error() const { return error_; }

 private:
  bool Put(const std::string& bytes);
  bool Fail();

  calcprog::OutputFile file_;
  std::string path_;
  std::string error_;
};

}  // namespace handover
