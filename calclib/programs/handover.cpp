/*
 * Turns a finished calculation into the bytes of a hand-over file and back. Numbers become 4-byte
 * words, words are strung into a record, and FrameRecord cuts the record into blocks. EncodeFile
 * and WriteCalculation build on the same record functions. Reading runs the other way: Read loads
 * the bytes, Parse steps through them with NextRecord, and each failure comes back as a status
 * with its text. Writer keeps one file open between calls and expects Create, then
 * WriteCalculation, then one of the two ways of closing.
 */
#include "handover.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace handover {

namespace {

// Has to equal the size of HandOverHeader::g: HeaderRecord writes the whole array, while
// HeaderItems counts this constant, and Parse compares the two lengths.
constexpr int kWeights = 5;

// Hand-over files are well under a kilobyte; anything far larger is not one.
constexpr std::size_t kLargestFile = 1 << 20;

// Shifting fixes the byte order whatever the machine uses: 1.0f is 0x3F800000 and is stored as 00
// 00 80 3F.
void AppendWord(std::string& record, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) {
    record.push_back(static_cast<char>((word >> shift) & 0xFFu));
  }
}

// Starts at the highest byte, so each shift makes room for the next lower one. The cast to
// unsigned char stops bytes from 0x80 up being sign-extended into the upper bits. The offset is
// not checked here; the caller must know that four bytes follow it.
std::uint32_t WordAt(std::string_view record, std::size_t offset) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) {
    word = (word << 8) | static_cast<unsigned char>(record[offset + i]);
  }
  return word;
}

ReadResult Failure(ReadStatus status) { return {status, MessageOf(status)}; }

}  // namespace

// No. 9 fills both header arrays completely (11 and 7). A larger layout needs kMaxDimensions and
// kMaxMoments raised too, because the loops over these counts index the arrays without a check.
HeaderLayout LayoutOf(int mechanism) {
  switch (mechanism) {
    case 3:
      return {8, 6};
    case 4:
      return {8, 6};
    case 5:
      return {8, 5};
    case 6:
      return {8, 6};
    case 7:
      return {5, 5};
    case 8:
      return {7, 6};
    case 9:
      return {11, 7};
    default:
      return {0, 0};
  }
}

int HeaderItems(int mechanism) {
  const HeaderLayout layout = LayoutOf(mechanism);
  if (layout.dimensions == 0) return 0;
  return layout.dimensions + 2 + kWeights + layout.moments;
}

void AppendReal(std::string& record, float value) { AppendWord(record, std::bit_cast<std::uint32_t>(value)); }

void AppendInteger(std::string& record, std::int32_t value) {
  AppendWord(record, static_cast<std::uint32_t>(value));
}

float RealAt(std::string_view record, std::size_t offset) {
  return std::bit_cast<float>(WordAt(record, offset));
}

std::int32_t IntegerAt(std::string_view record, std::size_t offset) {
  return static_cast<std::int32_t>(WordAt(record, offset));
}

std::string FrameRecord(std::string_view data) {
  std::string out;
  std::size_t count = 0;  // bytes in the current block
  std::string block;
  for (char byte : data) {
    // A full block goes out when a further byte arrives, not when the 128th is stored. So 128
    // bytes make a single last block of length 0x80, 130 bytes make a 0x81 block and one of length
    // 2, and an empty record becomes two zero bytes.
    if (count == kBlockSize) {
      out.push_back(static_cast<char>(kFullBlock));
      out += block;
      out.push_back(static_cast<char>(kFullBlock));
      block.clear();
      count = 0;
    }
    block.push_back(byte);
    ++count;
  }
  out.push_back(static_cast<char>(count));
  out += block;
  out.push_back(static_cast<char>(count));
  return out;
}

// The order of items here must stay the same as the order in which Parse takes them out; the
// record carries no tags that would reveal a swap.
std::string HeaderRecord(int mechanism, const HandOverHeader& header) {
  const HeaderLayout layout = LayoutOf(mechanism);
  std::string record;
  for (int i = 0; i < layout.dimensions; ++i) AppendReal(record, header.dimensions[i]);
  AppendReal(record, header.t);
  AppendInteger(record, header.s);
  for (float g : header.g) AppendReal(record, g);
  for (int i = 0; i < layout.moments; ++i) AppendReal(record, header.moments[i]);
  return record;
}

std::string PositionRecord(const HandOverPosition& position) {
  std::string record;
  AppendReal(record, position.fi);
  AppendReal(record, position.pc);
  AppendReal(record, position.om);
  AppendReal(record, position.ep);
  return record;
}

// Gives the same bytes as Create, WriteCalculation and, with endMark, CloseWithEndMark. For No. 3
// with 37 positions that is 1 + 86 + 37 * 18 = 753 bytes, or 754 with the mark.
std::string EncodeFile(int mechanism, const HandOverData& data, bool endMark) {
  std::string file(1, static_cast<char>(kFileMarker));
  file += FrameRecord(HeaderRecord(mechanism, data.header));
  for (std::int32_t i = 0; i < data.header.s; ++i) {
    file += FrameRecord(PositionRecord(data.positions[i]));
  }
  if (endMark) file.push_back(static_cast<char>(kEndMark));
  return file;
}

std::string MessageOf(ReadStatus status) {
  switch (status) {
    case ReadStatus::kOk:
      return "";
    case ReadStatus::kCannotOpen:
      return "Файл не удается открыть для чтения.";
    case ReadStatus::kBadMarker:
      return "Этот файл не является вспомогательным файлом динамического анализа.";
    case ReadStatus::kBadLength:
    case ReadStatus::kCutShort:
      return "Вспомогательный файл поврежден.";
    case ReadStatus::kNoHeader:
    case ReadStatus::kMissingPositions:
    case ReadStatus::kShortPosition:
      return "В файле нет результатов законченного динамического расчета.";
    case ReadStatus::kWrongMechanism:
      return "Вспомогательный файл записан для другого механизма.";
    case ReadStatus::kBadDirection:
      return "В файле неверное значение T (должно быть +1 или -1).";
    case ReadStatus::kBadCount:
      return "В файле неверное число положений S (допустимо от 1 до 37).";
  }
  return "Вспомогательный файл поврежден.";
}

ReadStatus NextRecord(std::string_view file, std::size_t& pos, std::string& record) {
  record.clear();
  bool first = true;
  while (true) {
    if (pos >= file.size()) {
      // The end of the file is a proper ending between records, but an error once a full block has
      // promised a continuation.
      return first ? ReadStatus::kNoHeader : ReadStatus::kCutShort;
    }
    const unsigned char length = static_cast<unsigned char>(file[pos]);
    // The mark counts only where a record could begin; after a full block the same byte falls
    // through to the length check and is refused.
    if (length == kEndMark && first) {
      return ReadStatus::kNoHeader;
    }
    if (length > kFullBlock) return ReadStatus::kBadLength;
    const std::size_t count = length == kFullBlock ? kBlockSize : length;
    // The 2 stands for the length byte and its trailing copy. Since pos < file.size() here, the
    // subtraction cannot wrap, and the copy can then be read without leaving the file.
    if (file.size() - pos < count + 2) return ReadStatus::kCutShort;
    if (static_cast<unsigned char>(file[pos + 1 + count]) != length) {
      return ReadStatus::kBadLength;
    }
    record.append(file.substr(pos + 1, count));
    pos += count + 2;
    first = false;
    if (length != kFullBlock) return ReadStatus::kOk;
  }
}

ReadResult Parse(std::string_view file, int mechanism, HandOverData& out) {
  const HeaderLayout layout = LayoutOf(mechanism);
  if (file.empty() || static_cast<unsigned char>(file[0]) != kFileMarker) {
    return Failure(ReadStatus::kBadMarker);
  }
  std::size_t pos = 1;
  std::string record;
  ReadStatus status = NextRecord(file, pos, record);
  if (status != ReadStatus::kOk) return Failure(status);
  // The test for zero dimensions is needed because HeaderItems gives 0 for an unknown mechanism,
  // which an empty record would otherwise match.
  if (layout.dimensions == 0 || record.size() != static_cast<std::size_t>(4 * HeaderItems(mechanism))) {
    return Failure(ReadStatus::kWrongMechanism);
  }

  HandOverData data;
  std::size_t offset = 0;
  auto nextReal = [&]() {
    const float value = RealAt(record, offset);
    offset += 4;
    return value;
  };
  for (int i = 0; i < layout.dimensions; ++i) data.header.dimensions[i] = nextReal();
  data.header.t = nextReal();
  data.header.s = IntegerAt(record, offset);
  offset += 4;
  for (float& g : data.header.g) g = nextReal();
  for (int i = 0; i < layout.moments; ++i) data.header.moments[i] = nextReal();

  // Exact comparison is right, as both values are exact in single precision; a NaN differs from
  // both and is refused as well.
  if (data.header.t != 1.0f && data.header.t != -1.0f) {
    return Failure(ReadStatus::kBadDirection);
  }
  if (data.header.s < 1 || data.header.s > kMaxPositions) {
    return Failure(ReadStatus::kBadCount);
  }

  for (std::int32_t i = 0; i < data.header.s; ++i) {
    status = NextRecord(file, pos, record);
    // Between positions a regular end of the file means that too few were written, so the status
    // is changed from the one NextRecord uses.
    if (status == ReadStatus::kNoHeader) return Failure(ReadStatus::kMissingPositions);
    if (status != ReadStatus::kOk) return Failure(status);
    // A longer record is read as far as it is needed; the rest is skipped.
    if (record.size() < 4 * kPositionItems) return Failure(ReadStatus::kShortPosition);
    data.positions.push_back({RealAt(record, 0), RealAt(record, 4), RealAt(record, 8), RealAt(record, 12)});
  }
  // Decoding goes into a local object until the last position is read, which is what keeps `out`
  // unchanged on failure.
  out = std::move(data);
  return {};
}

ReadResult Read(const std::string& hostPath, int mechanism, HandOverData& out) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return Failure(ReadStatus::kCannotOpen);
  std::string bytes;
  char buffer[4096];
  // A short last read sets the fail state yet leaves its bytes in the buffer; gcount() lets them
  // through, and the next read, with a count of 0, ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kLargestFile) return Failure(ReadStatus::kBadLength);
  }
  if (in.bad()) return Failure(ReadStatus::kCannotOpen);
  return Parse(bytes, mechanism, out);
}

// The result of Close is dropped here, so a program that wants to report a failed closing must
// call Close itself first.
Writer::~Writer() { Close(); }

bool Writer::Fail() {
  // The text is put together before Discard, while file_ still has the error to report.
  error_ = "Ошибка записи вспомогательного файла " + path_ + ": " + std::strerror(file_.Error());
  file_.Discard();
  return false;
}

bool Writer::Put(const std::string& bytes) {
  if (!file_.IsOpen()) {
    error_ = "Вспомогательный файл не открыт.";
    return false;
  }
  // Cleared first, so that a short write that sets no errno is not blamed on an older error.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.Stream()) != bytes.size()) file_.MarkFailed(errno);
  if (!file_.Flush()) return Fail();
  return true;
}

bool Writer::Create(const std::string& hostPath) {
  // If the earlier file cannot be finished, the new one is not started, and path_ and error_ still
  // speak of the earlier one.
  if (file_.IsOpen() && !CloseWithEndMark()) return false;
  path_ = hostPath;
  error_.clear();
  if (!file_.Create(hostPath)) {
    error_ = "Не удается создать вспомогательный файл " + hostPath + ": " + std::strerror(file_.Error());
    return false;
  }
  return Put(std::string(1, static_cast<char>(kFileMarker)));
}

bool Writer::WriteCalculation(int mechanism, const HandOverHeader& header,
                              const HandOverPosition* positions) {
  // The whole calculation is gathered in memory and handed to Put once. `positions` must point to
  // at least header.s entries, and the mechanism must be the one the reader will name.
  std::string bytes = FrameRecord(HeaderRecord(mechanism, header));
  for (std::int32_t i = 0; i < header.s; ++i) bytes += FrameRecord(PositionRecord(positions[i]));
  return Put(bytes);
}

bool Writer::CloseWithEndMark() {
  if (!file_.IsOpen()) return true;
  if (!Put(std::string(1, static_cast<char>(kEndMark)))) return false;
  return Close();
}

bool Writer::Close() {
  if (!file_.IsOpen()) return true;
  if (!file_.Commit()) {
    error_ = "Ошибка записи вспомогательного файла " + path_ + ": " + std::strerror(file_.Error());
    return false;
  }
  return true;
}

}  // namespace handover
