// The hand-over file codec: framing, items, the checked reader and the
// writer's file life cycle. Expected bytes are spelled out from the format:
// marker 0x4B, blocks "L data L" (0x81 for a full block of 128), end mark 0x82.
#include "handover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using handover::HandOverData;
using handover::ReadStatus;

// Taking int lets the tests write bytes above 0x7F, such as 0x82, without a narrowing error in the
// braces. Zero bytes are kept because the string is built by length.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The values repeat only after 256 bytes, so two neighbouring blocks of 128 differ: byte 0 is 0x03
// and byte 128 is 0x83. Swapped or repeated blocks would therefore show.
std::string Pattern(std::size_t size) {
  std::string data;
  for (std::size_t i = 0; i < size; ++i) data.push_back(static_cast<char>((i * 7 + 3) & 0xFF));
  return data;
}

// A block as the format describes it: length byte, data, length byte.
std::string Block(int length, std::string_view data) {
  // The length is passed apart from the data because a full block that continues carries 0x81, not
  // its real size of 128.
  return std::string(1, static_cast<char>(length)) + std::string(data) +
         std::string(1, static_cast<char>(length));
}

struct FramingCase {
  std::size_t size;
  std::string expected;
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

// Checks both directions against the same hand-built bytes, so an error shared by the framing and
// the reading code cannot cancel itself out.
TEST_P(Framing, RecordBecomesItsBlocksAndReadsBack) {
  const FramingCase& c = GetParam();
  const std::string data = Pattern(c.size);
  EXPECT_EQ(handover::FrameRecord(data), c.expected);

  // Two copies stand back to back to show that reading stops exactly at the end of the first
  // record and that the second starts cleanly from there. A third read finds no bytes left and
  // gives kNoHeader.
  std::string file = c.expected + c.expected;
  std::size_t pos = 0;
  std::string record;
  ASSERT_EQ(handover::NextRecord(file, pos, record), ReadStatus::kOk);
  EXPECT_EQ(record, data);
  EXPECT_EQ(pos, c.expected.size());
  ASSERT_EQ(handover::NextRecord(file, pos, record), ReadStatus::kOk);
  EXPECT_EQ(record, data);
  EXPECT_EQ(handover::NextRecord(file, pos, record), ReadStatus::kNoHeader);
}

// The sizes lie around the block limit. 128 bytes still fit one final block marked 0x80, 129
// become 0x81 with 128 bytes plus a block of one, and 257 need two continued blocks before the
// last byte.
const std::string p = Pattern(257);
INSTANTIATE_TEST_SUITE_P(
    Sizes, Framing,
    ::testing::Values(FramingCase{0, Bytes({0x00, 0x00})}, FramingCase{1, Block(0x01, p.substr(0, 1))},
                      FramingCase{84, Block(0x54, p.substr(0, 84))},
                      FramingCase{128, Block(0x80, p.substr(0, 128))},
                      FramingCase{129, Block(0x81, p.substr(0, 128)) + Block(0x01, p.substr(128, 1))},
                      FramingCase{257, Block(0x81, p.substr(0, 128)) + Block(0x81, p.substr(128, 128)) +
                                           Block(0x01, p.substr(256, 1))}));

// -1.0f is 0xBF800000, so its bytes are 00 00 80 BF, and -2 ends in three FF bytes. Mixing reals
// and integers shows that they share one word size. The read offsets count bytes, not items: the
// fourth item is at 12.
TEST(Items, AreLittleEndianFourByteWords) {
  std::string record;
  handover::AppendReal(record, -1.0f);
  handover::AppendInteger(record, 13);
  handover::AppendReal(record, 1.0f);
  handover::AppendInteger(record, -2);
  EXPECT_EQ(record, Bytes({0x00, 0x00, 0x80, 0xBF, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF,
                           0xFF, 0xFF}));
  EXPECT_EQ(handover::RealAt(record, 0), -1.0f);
  EXPECT_EQ(handover::IntegerAt(record, 4), 13);
  EXPECT_EQ(handover::IntegerAt(record, 12), -2);
}

// Numbers 2 and 10 lie just outside the supported range and must give 0 items instead of a
// neighbour's layout.
TEST(Layout, ItemsPerMechanism) {
  const std::vector<std::pair<int, int>> expected = {{3, 21}, {4, 21}, {5, 20}, {6, 21}, {7, 17},
                                                     {8, 20}, {9, 25}, {2, 0},  {10, 0}};
  for (auto [mechanism, items] : expected) {
    EXPECT_EQ(handover::HeaderItems(mechanism), items) << "No. " << mechanism;
  }
}

// A complete file of No. 3 with S = 13, put together byte by byte.
struct Sample {
  // The same content twice, as values and as the expected file without an end mark, so encoder and
  // reader can each be checked on their own.
  HandOverData data;
  std::string bytes;
};

// The header has 8 dimensions, T, S, 5 values of g and 6 moments, 21 items in all. That makes 84
// bytes, hence the length byte 0x54 on both sides. The append order below is the file order and
// must not be changed.
Sample SampleNo3(float t = 1.0f) {
  Sample sample;
  auto& h = sample.data.header;
  const float dims[8] = {-0.1f, 0.35f, 0.25f, 0.1f, 0.5f, 0.25f, 0.2f, 0.1f};
  for (int i = 0; i < 8; ++i) h.dimensions[i] = dims[i];
  h.t = t;
  h.s = 13;
  h.g = {3.0f, 3.0f, 15.0f, 6.0f, 6.0f};
  const float moments[6] = {0.001f, 0.03f, 0.002f, 0.5f, 0.0f, 0.501f};
  for (int i = 0; i < 6; ++i) h.moments[i] = moments[i];
  for (int i = 0; i < 13; ++i) {
    sample.data.positions.push_back({30.0f * i, 100.0f + i, 10.0f + 0.5f * i, -2.0f * i});
  }

  std::string record;
  for (int i = 0; i < 8; ++i) handover::AppendReal(record, dims[i]);
  handover::AppendReal(record, t);
  // S is stored as an integer word, not as a real. The reader refuses the real form, as one of the
  // damage cases shows.
  record += Bytes({13, 0, 0, 0});
  for (float g : h.g) handover::AppendReal(record, g);
  for (float m : moments) handover::AppendReal(record, m);
  sample.bytes = Bytes({0x4B, 0x54}) + record + Bytes({0x54});
  // Each position is four reals, 16 bytes, framed by 0x10 on both sides, so it takes 18 bytes in
  // the file.
  for (const auto& pos : sample.data.positions) {
    std::string item;
    handover::AppendReal(item, pos.fi);
    handover::AppendReal(item, pos.pc);
    handover::AppendReal(item, pos.om);
    handover::AppendReal(item, pos.ep);
    sample.bytes += Bytes({0x10}) + item + Bytes({0x10});
  }
  return sample;
}

// Compares only as many dimensions and moments as the mechanism's layout uses. Exact equality is
// right here because the reals travel as four-byte words and are never rounded to decimal text.
void ExpectSame(const HandOverData& a, const HandOverData& b, int mechanism) {
  const auto layout = handover::LayoutOf(mechanism);
  for (int i = 0; i < layout.dimensions; ++i) {
    EXPECT_EQ(a.header.dimensions[i], b.header.dimensions[i]);
  }
  EXPECT_EQ(a.header.t, b.header.t);
  EXPECT_EQ(a.header.s, b.header.s);
  EXPECT_EQ(a.header.g, b.header.g);
  for (int i = 0; i < layout.moments; ++i) EXPECT_EQ(a.header.moments[i], b.header.moments[i]);
  // A size mismatch leaves this function at once, which keeps the loop below from indexing past
  // the shorter list. The calling test still goes on.
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(a.positions[i].fi, b.positions[i].fi);
    EXPECT_EQ(a.positions[i].pc, b.positions[i].pc);
    EXPECT_EQ(a.positions[i].om, b.positions[i].om);
    EXPECT_EQ(a.positions[i].ep, b.positions[i].ep);
  }
}

// 1 marker byte, 86 for the framed header and 13 times 18 for the positions make 321. The last
// argument of EncodeFile decides whether the end mark follows.
TEST(File, No3WithThirteenPositionsIs321Bytes) {
  const Sample sample = SampleNo3();
  ASSERT_EQ(sample.bytes.size(), 321u);
  EXPECT_EQ(handover::EncodeFile(3, sample.data, false), sample.bytes);
  EXPECT_EQ(handover::EncodeFile(3, sample.data, true), sample.bytes + Bytes({0x82}));
}

// T is -1 here, so the second permitted direction is read as well as the +1 of the default sample.
TEST(File, ReaderAcceptsBothEndings) {
  const Sample sample = SampleNo3(-1.0f);
  for (const std::string& bytes : {sample.bytes, sample.bytes + Bytes({0x82})}) {
    HandOverData read;
    const auto result = handover::Parse(bytes, 3, read);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_TRUE(result.message.empty());
    ExpectSame(read, sample.data, 3);
  }
}

// S is 37, the largest count the reader admits, so this also covers the upper limit for mechanisms
// 3 to 9.
TEST(File, EveryMechanismRoundTrips) {
  for (int mechanism = 3; mechanism <= 9; ++mechanism) {
    HandOverData data;
    const auto layout = handover::LayoutOf(mechanism);
    for (int i = 0; i < layout.dimensions; ++i) data.header.dimensions[i] = 0.1f * (i + 1);
    for (int i = 0; i < layout.moments; ++i) data.header.moments[i] = 0.01f * (i + 1);
    data.header.t = -1.0f;
    data.header.s = 37;
    data.header.g = {1, 2, 3, 4, 5};
    for (int i = 0; i < 37; ++i) data.positions.push_back({10.0f * i, 1, 2, 3});
    const std::string bytes = handover::EncodeFile(mechanism, data, true);
    // The terms are the marker, the framed header, 37 framed positions and the end mark. For No. 7
    // this is 1 + 70 + 666 + 1 = 738. One pair of length bytes is enough because the longest
    // header, 25 items, has 100 bytes and stays below 128.
    EXPECT_EQ(bytes.size(), 1 + (4u * handover::HeaderItems(mechanism) + 2) + 18 * 37 + 1);
    HandOverData read;
    ASSERT_TRUE(handover::Parse(bytes, mechanism, read).ok()) << "No. " << mechanism;
    ExpectSame(read, data, mechanism);
  }
}

TEST(File, LongerPositionRecordIsReadAsFarAsNeeded) {
  Sample sample = SampleNo3();
  // Position records with a fifth item: the reader skips what it does not need.
  std::string bytes = sample.bytes.substr(0, 1 + 86);
  for (const auto& pos : sample.data.positions) {
    // The record is extended before framing, so its length bytes say 20 and the frame itself is
    // valid. Only the item count differs from the usual four.
    std::string rec = handover::PositionRecord(pos);
    handover::AppendReal(rec, 99.0f);
    bytes += handover::FrameRecord(rec);
  }
  HandOverData read;
  ASSERT_TRUE(handover::Parse(bytes, 3, read).ok());
  ExpectSame(read, sample.data, 3);
}

// One faulty file, the mechanism it is read as, and the status and message expected. The name
// appears only in failure output.
struct DamageCase {
  const char* name;
  std::string bytes;
  int mechanism;
  ReadStatus status;
  const char* message;
};

// Each case changes a good file in one respect or builds a minimal bad one, so the expected status
// points to a single cause.
std::vector<DamageCase> DamageCases() {
  const std::string good = SampleNo3().bytes;
  // The marker and the framed header take 87 bytes, so this is the offset of the first position's
  // leading length byte.
  const std::size_t firstPosition = 1 + 86;
  std::vector<DamageCase> cases;
  const char* damaged = "Вспомогательный файл поврежден.";
  const char* unfinished = "В файле нет результатов законченного динамического расчета.";

  std::string badMarker = good;
  badMarker[0] = 0x4A;
  cases.push_back({"bad first byte", badMarker, 3, ReadStatus::kBadMarker,
                   "Этот файл не является вспомогательным файлом динамического анализа."});
  cases.push_back({"empty file", "", 3, ReadStatus::kBadMarker,
                   "Этот файл не является вспомогательным файлом динамического анализа."});

  std::string badLength = good;
  badLength[firstPosition] = static_cast<char>(0x90);
  cases.push_back({"length byte above 0x82", badLength, 3, ReadStatus::kBadLength, damaged});

  // The header block fills bytes 1 to 86, so index 86 is its closing length byte. It becomes 0x53
  // against an opening 0x54.
  std::string badTrailer = good;
  badTrailer[1 + 85] = 0x53;
  cases.push_back({"trailing length byte differs", badTrailer, 3, ReadStatus::kBadLength, damaged});

  // 0x81 promises another block of the same record, so an end mark in that place is a bad length,
  // not a normal end.
  std::string endInsideRecord = Bytes({0x4B}) + Block(0x81, Pattern(128)) + Bytes({0x82});
  cases.push_back({"end mark inside a record", endInsideRecord, 3, ReadStatus::kBadLength, damaged});

  // Dropping 5 bytes leaves 13 of the last block's 18: its length byte and 12 of the 16 data
  // bytes.
  cases.push_back({"block cut short", good.substr(0, good.size() - 5), 3, ReadStatus::kCutShort, damaged});
  cases.push_back({"header cut short", good.substr(0, 40), 3, ReadStatus::kCutShort, damaged});
  // The same promise of a further block as above, but here the bytes simply run out, which counts
  // as cut short.
  cases.push_back({"record continues past the end", Bytes({0x4B}) + Block(0x81, Pattern(128)), 3,
                   ReadStatus::kCutShort, damaged});

  cases.push_back(
      {"end mark before the first record", Bytes({0x4B, 0x82}), 3, ReadStatus::kNoHeader, unfinished});
  cases.push_back({"marker alone", Bytes({0x4B}), 3, ReadStatus::kNoHeader, unfinished});

  // The cut falls exactly between two records, after 12 of 13 positions. The framing is intact,
  // and only the comparison with S shows that something is missing.
  cases.push_back({"fewer position records than S", good.substr(0, firstPosition + 18 * 12), 3,
                   ReadStatus::kMissingPositions, unfinished});
  cases.push_back({"end mark before the last position",
                   good.substr(0, firstPosition + 18 * 12) + Bytes({0x82}), 3, ReadStatus::kMissingPositions,
                   unfinished});

  // The frame is valid, with 12 bytes and matching length bytes, but a position needs 16.
  std::string shortPosition = good.substr(0, firstPosition) + Block(0x0C, Pattern(12));
  cases.push_back(
      {"position record of three items", shortPosition, 3, ReadStatus::kShortPosition, unfinished});

  // A No. 5 file (20 items) read as No. 3 (21), and the other way round.
  HandOverData no5;
  // S agrees with the two positions added, so the count is not what makes this file fail. Its
  // header has 20 items where No. 3 needs 21.
  no5.header.s = 2;
  no5.positions = {{0, 0, 1, 0}, {180, 0, 1, 0}};
  cases.push_back({"first record shorter than the mechanism's", handover::EncodeFile(5, no5, false), 3,
                   ReadStatus::kWrongMechanism, "Вспомогательный файл записан для другого механизма."});
  cases.push_back({"first record longer than the mechanism's", good, 5, ReadStatus::kWrongMechanism,
                   "Вспомогательный файл записан для другого механизма."});

  // Replaces one header item in a copy of the good file. Items start at byte 2, after the marker
  // and the length byte, so item 8, T, is at 34 and item 9, S, at 38. The word must have exactly
  // four bytes, or the framing would break and hide the intended error.
  auto withItem = [&](std::size_t item, std::string word) {
    std::string bytes = good;
    bytes.replace(2 + 4 * item, 4, word);
    return bytes;
  };
  std::string half;
  handover::AppendReal(half, 0.5f);
  cases.push_back({"T of 0.5", withItem(8, half), 3, ReadStatus::kBadDirection,
                   "В файле неверное значение T (должно быть +1 или -1)."});
  cases.push_back({"S of 0", withItem(9, Bytes({0, 0, 0, 0})), 3, ReadStatus::kBadCount,
                   "В файле неверное число положений S (допустимо от 1 до 37)."});
  cases.push_back({"S of 38", withItem(9, Bytes({38, 0, 0, 0})), 3, ReadStatus::kBadCount,
                   "В файле неверное число положений S (допустимо от 1 до 37)."});
  cases.push_back({"S negative", withItem(9, Bytes({0xFF, 0xFF, 0xFF, 0xFF})), 3, ReadStatus::kBadCount,
                   "В файле неверное число положений S (допустимо от 1 до 37)."});
  // The bits of 13.0f read as an integer give 1095761920, far above 37, so the range check on S
  // catches a count written in the wrong type.
  std::string thirteenAsReal;
  handover::AppendReal(thirteenAsReal, 13.0f);
  cases.push_back({"S written as a real", withItem(9, thirteenAsReal), 3, ReadStatus::kBadCount,
                   "В файле неверное число положений S (допустимо от 1 до 37)."});
  return cases;
}

// The preset 77 is outside the permitted range of S, so it cannot come from a file that was
// accepted. It must survive even when the header was sound and the fault lies in the positions, so
// output is not to be filled in step by step.
TEST(Reader, DamagedFilesGetTheirMessageAndLeaveTheDataAlone) {
  for (const DamageCase& c : DamageCases()) {
    HandOverData out;
    out.header.s = 77;
    const auto result = handover::Parse(c.bytes, c.mechanism, out);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
    EXPECT_EQ(out.header.s, 77) << c.name;
    EXPECT_TRUE(out.positions.empty()) << c.name;
  }
}

class WriterFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests of this fixture in separate folders, and removing the folder
    // first clears what an interrupted run may have left.
    dir_ = std::filesystem::temp_directory_path() /
           ("handover_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // A file that cannot be opened gives an empty string, so comparing it with expected bytes fails
  // in the normal way.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path dir_;
};

// The file appears under its name only once it is closed. A second Create closes the first file
// with an end mark, while plain Close adds none, so the two files differ by the byte 0x82.
TEST_F(WriterFiles, CreateWritesTheMarkerAndEndMarkClosesANamedFile) {
  handover::Writer writer;
  ASSERT_TRUE(writer.Create(PathOf("a.fpd")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("a.fpd"))) << "put in place when complete";
  // The dialogue runs again: the first file gets its end mark.
  ASSERT_TRUE(writer.Create(PathOf("b.fpd")));
  EXPECT_EQ(Contents(PathOf("a.fpd")), Bytes({0x4B, 0x82}));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(Contents(PathOf("b.fpd")), Bytes({0x4B}));
}

// Covers both ways to finish after a calculation. The destructor alone must put the complete file
// in place without an end mark, and CloseWithEndMark adds that one byte.
TEST_F(WriterFiles, CalculationThenProgramEndLeavesNoEndMark) {
  const Sample sample = SampleNo3();
  {
    handover::Writer writer;
    ASSERT_TRUE(writer.Create(PathOf("d.fpd")));
    // The positions go in as a bare pointer, and the only count passed is S in the header, so the
    // array must hold at least S entries.
    ASSERT_TRUE(writer.WriteCalculation(3, sample.data.header, sample.data.positions.data()));
  }  // the program ends
  EXPECT_EQ(Contents(PathOf("d.fpd")), sample.bytes);

  handover::Writer again;
  ASSERT_TRUE(again.Create(PathOf("e.fpd")));
  ASSERT_TRUE(again.WriteCalculation(3, sample.data.header, sample.data.positions.data()));
  ASSERT_TRUE(again.CloseWithEndMark());
  EXPECT_EQ(Contents(PathOf("e.fpd")), sample.bytes + Bytes({0x82}));

  HandOverData read;
  const auto result = handover::Read(PathOf("e.fpd"), 3, read);
  ASSERT_TRUE(result.ok()) << result.message;
  ExpectSame(read, sample.data, 3);
}

TEST_F(WriterFiles, ExistingFileIsReplaced) {
  { std::ofstream(PathOf("x.fpd"), std::ios::binary) << std::string(500, 'z'); }
  // The old file is already closed here, since its stream ended with the statement above. Its 500
  // bytes must give way to the single marker byte, with no old tail left behind.
  handover::Writer writer;
  ASSERT_TRUE(writer.Create(PathOf("x.fpd")));
  writer.Close();
  EXPECT_EQ(Contents(PathOf("x.fpd")), Bytes({0x4B}));
}

// The parent folders do not exist and Create must not make up for that. The writer then stays
// closed, and a later calculation is refused with false. The temporary samples live until the end
// of that call, so the pointer passed is valid.
TEST_F(WriterFiles, FileThatCannotBeCreatedIsReported) {
  handover::Writer writer;
  EXPECT_FALSE(writer.Create(PathOf("no/such/folder/x.fpd")));
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_NE(writer.Error().find("Не удается создать вспомогательный файл"), std::string::npos);
  EXPECT_FALSE(writer.WriteCalculation(3, SampleNo3().data.header, SampleNo3().data.positions.data()));
}

// A missing file has a status of its own, so it is not confused with an empty one, which gives
// kBadMarker.
TEST_F(WriterFiles, MissingFileCannotBeRead) {
  HandOverData read;
  const auto result = handover::Read(PathOf("absent.fpd"), 3, read);
  EXPECT_EQ(result.status, ReadStatus::kCannotOpen);
  EXPECT_EQ(result.message, "Файл не удается открыть для чтения.");
}

// On Linux, writes to this device fail as if the disk were full. The failure has to show in Create
// itself, before a calculation is written. Hosts without the device skip the test.
TEST_F(WriterFiles, FullDiskIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  handover::Writer writer;
  const bool created = writer.Create("/dev/full");
  EXPECT_FALSE(created);
  EXPECT_NE(writer.Error().find("Ошибка записи"), std::string::npos);
}

}  // namespace
