// The statistics export. The three files are always created anew; a
// record is written only when the drive has room for it and every write
// is checked, so on any failure the files claim no more records than they
// hold (their counts are patched only when everything was written).
#include "export.h"

#include <algorithm>
#include <cstring>

#include "field_editor.h"
#include "frame_loader.h"
#include "frame_markers.h"
#include "frame_render.h"
#include "pc/dos.h"
#include "statistics.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"
#include "utilities.h"

namespace shell {

namespace {

// Frame 74 of the system section is the export's screen: it has the name field I1, the text areas
// A, 4, 5 and 6 and the file name fields O1 to O3.
constexpr int kExportFrame = 74;
// Frame 77 is read as data: its text plane describes the fields of the three tables.
constexpr int kLayoutFrame = 77;
constexpr std::uint8_t kNameFieldOptions = 0x28;
// This must equal the last width of the third table below, because TraceRecord pads its text to
// it.
constexpr int kTraceTextWidth = 80;

// Field widths of the student, lesson and trace tables, in the order in which StudentRecord,
// LessonRecord and TraceRecord append their values. A change here needs the same change in the
// matching builder and in the layout frame. With the leading blank, the records are 61, 108 and
// 159 bytes long.
const std::array<std::vector<int>, 3> kFieldWidths{
    std::vector<int>{16, 8, 8, 4, 24},
    std::vector<int>{8, 8, 6, 8, 4, 4, 3, 6, 24, 36},
    std::vector<int>{24, 36, 1, 6, 8, 3, 80},
};

// The count starts at 1 for the blank in front of each record, which in a DBF file marks it as not
// deleted.
int RecordLength(const TableLayout& fields) {
  int length = 1;
  for (const FieldLayout& field : fields) length += field.length;
  return length;
}

// 32 bytes of file header, 32 for each field and one end byte: 5 fields give 32 * 6 + 1 = 193.
int HeaderLength(const TableLayout& fields) { return 32 * (int(fields.size()) + 1) + 1; }

// One line of the layout frame as a field; false when it is not one.
bool ParseFieldLine(std::string_view line, FieldLayout& field) {
  // A line has the form NAME,C,16. Here the comma is at 4, so the type is read at 5 and the digits
  // from 7 on. The name must have at least one character and fit its array.
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos || comma == 0 || comma > field.name.size()) return false;
  field = FieldLayout{};
  std::copy_n(line.begin(), comma, field.name.begin());
  if (comma + 1 >= line.size()) return false;
  field.type = line[comma + 1];
  const std::size_t second = line.find(',', comma + 1);
  if (second == std::string_view::npos) return false;
  long length = 0;
  std::size_t at = second + 1;
  std::size_t digits = 0;
  // At most six digits are taken, so the value cannot overflow before the range test. Whatever
  // follows the number, such as the blanks up to column 80, is ignored.
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 6) {
    length = length * 10 + (line[at] - '0');
    ++at;
    ++digits;
  }
  // The upper limit is 255 because DbfHeader stores the length in a single byte.
  if (digits == 0 || length < 1 || length > 255) return false;
  field.length = int(length);
  return field.type == 'C' || field.type == 'D' || field.type == 'N';
}

// The record builders write fixed widths, so a layout with other widths would make the header
// disagree with the data. Names and types are not compared, so the frame may change them freely.
bool MatchesWidths(const TableLayout& fields, const std::vector<int>& widths) {
  if (fields.size() != widths.size()) return false;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (fields[i].length != widths[i]) return false;
  }
  return true;
}

// ------------------------------------------------------- record values

// A text value: 8Dh (the letter Н) becomes the Latin H.
std::string TextValue(const char* data, std::size_t size) {
  std::string text(data, size);
  for (char& c : text) {
    if (std::uint8_t(c) == 0x8D) c = 'H';
  }
  return text;
}

// Decimal digits with their sign, left-aligned in the width; false when
// they do not fit.
bool NumberValue(long value, std::size_t width, std::string& out) {
  // The minus sign counts as a character: -100 does not fit in width 3. On failure nothing is
  // appended and the record stays too short, so the caller has to pass the false result on.
  std::string text = std::to_string(value);
  if (text.size() > width) return false;
  text.resize(width, ' ');
  out += text;
  return true;
}

// YYYYMMDD of a packed date.
std::string DateValue(PackedDate date) {
  char text[16];
  // The day is in bits 0 to 4 and the month in bits 5 to 8: low bits of 3 * 32 + 15 = 111 give
  // "0315" after the year.
  std::snprintf(text, sizeof text, "%04d%02d%02d", PackedYear(date), (date >> 5) & 15, date & 31);
  return std::string(text, 8);
}

// Drops inner blanks as well as trailing ones, so the parts of a key stand together without gaps.
std::string NonBlank(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// Brings the text to exactly the width: a shorter one is filled with blanks, a longer one is cut.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Surname and group give at most 16 + 8 = 24 characters, so the key is padded but never cut. The
// same string goes into all three tables and links their records.
std::string StudentKey(const StudentHead& head) {
  return Padded(NonBlank(TextValue(head.surname.data(), 16)) + NonBlank(TextValue(head.group.data(), 8)), 24);
}

// Links a lesson record to its trace records: surname and group without blanks, then the digits of
// the date and the start time, with separators left out.
std::string LessonKey(const StudentHead& head, const LessonResult& result) {
  std::string digits;
  std::array<char, 8> date = UnpackDate(result.date);
  for (char c : std::string(date.data(), 8) + std::string(result.startTime.data(), 8)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  std::string key =
      NonBlank(TextValue(head.surname.data(), 16)) + NonBlank(TextValue(head.group.data(), 8)) + digits;
  // The parts can exceed the field. When surname and group fill all 24 characters, only the first
  // 12 digits remain.
  return Padded(key.substr(0, 36), 36);
}

// One trace entry read from a trace chain.
struct TraceEntry {
  int kind = 0;
  int number = 0;
  std::string name;  // 8 characters
  int second = 0;
  std::string text;  // at most 80 characters
};

// Reads trace entries byte by byte from a chain of blocks.
class TraceReader {
 public:
  TraceReader(ContainerState& container, int first) : container_(container), block_(first) {}

  bool Next(TraceEntry& entry) {
    // An entry starts with 16 bytes: the words kind and number, 8 name characters at 4, then the
    // second number at 12 and the text length at 14. Words are signed with the low byte first, and
    // an entry may run across a block boundary because every byte comes through Byte.
    std::uint8_t head[16];
    for (std::uint8_t& byte : head) {
      if (!Byte(byte)) return false;
    }
    auto word = [&](int at) { return int(std::int16_t(head[at] | head[at + 1] << 8)); };
    entry.kind = word(0);
    entry.number = word(2);
    entry.name.assign(reinterpret_cast<const char*>(head + 4), 8);
    entry.second = word(12);
    // A negative length counts as an empty text; the one further byte is still read.
    const int length = std::max(word(14), 0);
    entry.text.clear();
    // The text and its further byte; what is beyond the field is passed
    // over so that the next entry stays in step.
    for (int i = 0; i <= length; ++i) {
      // The loop reads length + 1 bytes: for a length of 100 it reads 101 and keeps 80. If the
      // chain ends just at the further byte, the entry is complete and still counts.
      std::uint8_t byte = 0;
      if (!Byte(byte)) return i >= length;
      if (i < length && int(entry.text.size()) < kTraceTextWidth) entry.text += char(byte);
    }
    return true;
  }

 private:
  // Delivers the next byte and loads a block when the current one is used up. After a false result
  // the reader should not be used again, since its place in the chain is no longer certain.
  bool Byte(std::uint8_t& byte) {
    if (position_ >= kRecordBytes) {
      if (loaded_) {
        int next = NextBlock(container_, block_);
        // The count of followed links stops a chain that loops back on itself: it can never have
        // more links than the file has records.
        if (next <= 0 || ++blocks_ > container_.recordCount) return false;
        block_ = next;
      }
      if (block_ <= 0 || block_ >= container_.recordCount ||
          RecordIO(container_, kReadRecord, buffer_, block_) != kRecordDone)
        return false;
      loaded_ = true;
      position_ = 0;
    }
    byte = buffer_[std::size_t(position_++)];
    return true;
  }

  ContainerState& container_;
  int block_;
  int blocks_ = 0;
  bool loaded_ = false;
  // Starting at the end of the buffer makes the first call of Byte load the first block.
  int position_ = kRecordBytes;
  RecordBuffer buffer_{};
};

char TraceKindLetter(int kind) {
  switch (kind) {
    case 0:
      return 'C';
    case 1:
      return 'W';
    case 2:
      return 'U';
    case 3:
      return 'S';
    default:
      return 'N';
  }
}

// ------------------------------------------------------------ the files

// One exported file: created anew, every write checked against the
// room on its drive.
class DbfFile {
 public:
  explicit DbfFile(std::string name) : name_(std::move(name)) {}
  // Closes the file on every way out, including one where an earlier step failed.
  ~DbfFile() { Close(); }

  const std::string& Name() const { return name_; }

  bool Create(const TableLayout& fields) {
    if (pc::DosCreate(name_, handle_) != 0) return false;
    open_ = true;
    // The header goes out with a count of 0; PatchRecordCount puts in the real one at the end.
    return Write(DbfHeader(fields, 0));
  }

  // A whole record, when the drive has room for it.
  bool Write(const std::string& bytes) {
    if (!open_) return false;
    // Starting from 0 means that the write is refused if no free space is reported.
    std::int32_t free = 0;
    DiskFreeBytes(name_, free);
    if (free < std::int32_t(bytes.size())) return false;
    std::uint16_t done = 0;
    // DOS can report success and still write fewer bytes when the disk is full, so the count is
    // compared too. The length is passed in 16 bits, which the largest piece, a header of 353
    // bytes, fits easily.
    return pc::DosWrite(handle_, bytes.data(), std::uint16_t(bytes.size()), done) == 0 &&
           done == bytes.size();
  }

  // The record count at offset 4, written when every record is there.
  bool PatchRecordCount(std::uint32_t count) {
    std::uint32_t position = 0;
    if (!open_ || pc::DosSeek(handle_, 0, pc::kDosFromStart, position) != 0) return false;
    // The first four bytes repeat those of DbfHeader and must stay equal to them; the count
    // follows, low byte first. Afterwards the file position is 8, so no record may be written
    // after this call.
    const std::uint8_t bytes[8] = {0x03,
                                   0x5A,
                                   0x08,
                                   0x18,
                                   std::uint8_t(count),
                                   std::uint8_t(count >> 8),
                                   std::uint8_t(count >> 16),
                                   std::uint8_t(count >> 24)};
    std::uint16_t done = 0;
    return pc::DosWrite(handle_, bytes, 8, done) == 0 && done == 8;
  }

  bool Close() {
    if (!open_) return true;
    // Cleared before the close, so that the destructor does not close the handle a second time if
    // this one fails.
    open_ = false;
    return pc::DosClose(handle_) == 0;
  }

 private:
  std::string name_;
  std::uint16_t handle_ = 0;
  bool open_ = false;
};

// The values must follow the order and widths of the first table. `fits` is false when the result
// count needs more than 4 characters; the record is then too short to be written.
std::string StudentRecord(const StudentHead& head, const std::string& key, bool& fits) {
  std::string record = " ";
  record += TextValue(head.surname.data(), 16);
  record += TextValue(head.group.data(), 8);
  record += DateValue(head.registered);
  fits = NumberValue(head.resultCount, 4, record);
  record += key;
  return record;
}

std::string LessonRecord(const LessonResult& result, const std::string& studentKey,
                         const std::string& lessonKey, bool& fits) {
  std::string record = " ";
  record += DateValue(result.date);
  record += std::string(result.startTime.data(), 8);
  fits = NumberValue(result.usedSeconds, 6, record);
  record += TextValue(result.section.data(), 8);
  // After the first number that does not fit, the others are skipped: the record is already
  // unusable and GatherRecords reports the failure.
  fits = fits && NumberValue(result.questions, 4, record) && NumberValue(result.rightAnswers, 4, record) &&
         NumberValue(result.mark, 3, record) && NumberValue(result.traceCount, 6, record);
  record += studentKey;
  record += lessonKey;
  return record;
}

std::string TraceRecord(const TraceEntry& entry, const std::string& studentKey, const std::string& lessonKey,
                        bool& fits) {
  // Both keys come first here, while the other two tables have them at the end.
  std::string record = " " + studentKey + lessonKey;
  record += TraceKindLetter(entry.kind);
  fits = NumberValue(entry.number, 6, record);
  record += TextValue(entry.name.data(), 8);
  fits = fits && NumberValue(entry.second, 3, record);
  record += Padded(entry.text, kTraceTextWidth);
  return record;
}

// A text area printed from its start, whatever an earlier area left.
void PrintArea(CourseSlot& system, char letter) {
  system.areaResume = 0;
  system.areaRun = 0;
  PrintMarkerArea(system, std::uint8_t(letter));
}

// Makes frame 74 current in the first slot, which is `slot` itself when only one course file is
// open. It must come before areas are printed or markers looked up, as these belong to the current
// frame.
CourseSlot& ShowExportFrame(CourseSlot& slot) {
  CourseSlot& system = FirstSlot(slot);
  GotoFrame(system, system.systemSection, kExportFrame, 1);
  return system;
}

void ExportError(CourseSlot& slot) {
  CourseSlot& system = ShowExportFrame(slot);
  PrintArea(system, 'A');
  WaitKey();
}

std::string Trimmed(const Text80& text) { return std::string(text.data(), std::size_t(TrimmedLength(text))); }

// The base name typed at field I1; false on Esc.
bool AskBaseName(CourseSlot& slot, Text80& name) {
  CourseSlot& system = FirstSlot(slot);
  for (;;) {
    GotoMarker(system, 'I', '1');
    FieldControl control;
    control.options = kNameFieldOptions;
    // The field as the frame marks it, within the row.
    Marker* marker = nullptr;
    int at = 0;
    // The full row is used when the frame has no I1 marker or an empty one.
    control.width = 80;
    if (FindMarker(system, 'I', '1', marker, at) && marker->length > 0) control.width = marker->length;
    // The field is set before the edit to say how it may end, and afterwards holds the key that
    // ended it. Any key other than Esc, Enter or 0, or a blank name, starts over with an empty
    // field.
    control.exitKey = kEndOnSpecial;
    name = BlankText80();
    EditField(&control, name);
    if (control.exitKey == toolkit::kKeyEsc) return false;
    if ((control.exitKey == 0 || control.exitKey == toolkit::kKeyEnter) && TrimmedLength(name) > 0)
      return true;
  }
}

// Everything the export writes, gathered before any file is made.
struct ExportRecords {
  std::vector<std::string> students, lessons, traces;
};

// False has two meanings, told apart by `students`: empty means that there was nothing to read,
// otherwise some number was too wide for its field. All records are still gathered in the second
// case.
bool GatherRecords(ContainerState& container, ExportRecords& records) {
  std::vector<StudentHead> heads;
  if (!ReadStudentHeads(container, heads) || heads.empty()) return false;
  RecordBuffer index;
  int indexBlock = 0;
  if (!OpenStatSection(container, index, indexBlock)) return false;
  bool fits = true;
  for (std::size_t n = 1; n <= heads.size(); ++n) {
    const StudentHead& head = heads[n - 1];
    const std::string studentKey = StudentKey(head);
    if (head.resultCount > 0) {
      // The index holds one word for each student from byte 4 on, low byte first: student 1 is at
      // bytes 4 and 5, student 3 at 8 and 9. It is the start of that student's chain of results.
      const int chain = std::int16_t(index[4 + 2 * (n - 1)] | index[5 + 2 * (n - 1)] << 8);
      std::vector<LessonResult> results;
      ReadLessonResults(container, chain, head.resultCount, results);
      for (const LessonResult& result : results) {
        const std::string lessonKey = LessonKey(head, result);
        if (result.traceCount > 0 && result.traceBlock > 0) {
          TraceReader reader(container, result.traceBlock);
          TraceEntry entry;
          // Stops at the stored count or where the chain ends, whichever comes first; the entries
          // read until then are kept.
          for (int t = 0; t < result.traceCount && reader.Next(entry); ++t) {
            bool ok = true;
            records.traces.push_back(TraceRecord(entry, studentKey, lessonKey, ok));
            fits = fits && ok;
          }
        }
        bool ok = true;
        records.lessons.push_back(LessonRecord(result, studentKey, lessonKey, ok));
        fits = fits && ok;
      }
    }
    bool ok = true;
    records.students.push_back(StudentRecord(head, studentKey, ok));
    fits = fits && ok;
  }
  return fits;
}

}  // namespace

// Tables are numbered 0 to 2; any other number throws out_of_range.
const std::vector<int>& ExportFieldWidths(int table) { return kFieldWidths.at(std::size_t(table)); }

bool ReadExportLayout(const TextPlane& plane, std::array<TableLayout, 3>& tables) {
  for (TableLayout& table : tables) table.clear();
  std::size_t table = 0;
  TableLayout current;
  // Closes the table being collected. An empty one is passed over, so several '*' lines in a row
  // count as one; a fourth table makes the layout invalid.
  auto endTable = [&] {
    if (current.empty()) return true;
    if (table >= tables.size()) return false;
    tables[table++] = current;
    current.clear();
    return true;
  };
  for (int row = 0; row < kFrameRows; ++row) {
    std::string_view line(reinterpret_cast<const char*>(plane.data()) + row * kFrameColumns, kFrameColumns);
    // The first row that is blank in columns 1 to 79 ends the layout, and rows below it are not
    // read.
    if (line.substr(0, 79).find_first_not_of(' ') == std::string_view::npos) break;
    if (line[0] == '*') {
      if (!endTable()) return false;
      continue;
    }
    FieldLayout field;
    if (!ParseFieldLine(line, field)) return false;
    // Each new field goes in front: the last line gives the first field.
    current.insert(current.begin(), field);
    if (row == kFrameRows - 1 && !endTable()) return false;
  }
  if (!endTable() || table != tables.size()) return false;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (!MatchesWidths(tables[i], kFieldWidths[i])) return false;
  }
  return true;
}

std::string DbfHeader(const TableLayout& fields, std::uint32_t records) {
  std::string header(32, '\0');
  header[0] = char(0x03);
  header[1] = char(0x5A);
  header[2] = char(0x08);
  header[3] = char(0x18);
  for (int i = 0; i < 4; ++i) header[std::size_t(4 + i)] = char((records >> (8 * i)) & 0xFF);
  const int headerLength = HeaderLength(fields), recordLength = RecordLength(fields);
  header[8] = char(headerLength & 0xFF);
  header[9] = char(headerLength >> 8);
  header[10] = char(recordLength & 0xFF);
  header[11] = char(recordLength >> 8);
  // Offset of the field within the record, starting after the leading blank: the first table gets
  // 1, 17, 25, 33 and 37.
  int displacement = 1;
  for (const FieldLayout& field : fields) {
    std::string descriptor(32, '\0');
    std::copy(field.name.begin(), field.name.end(), descriptor.begin());
    descriptor[11] = field.type;
    for (int i = 0; i < 4; ++i) descriptor[std::size_t(12 + i)] = char((displacement >> (8 * i)) & 0xFF);
    descriptor[16] = char(field.length);
    descriptor[17] = 0;
    header += descriptor;
    displacement += field.length;
  }
  header += char(0x0D);
  return header;
}

void StripExtension(Text80& name) {
  // Only a dot after the last path separator counts, so a directory name keeps its own:
  // C:\A.B\RES.TXT becomes C:\A.B\RES. Of several dots the first one cuts, and RES.A.B becomes
  // RES.
  int start = 0;
  for (int i = 0; i < int(name.size()); ++i) {
    if (name[std::size_t(i)] == '\\' || name[std::size_t(i)] == '/' || name[std::size_t(i)] == ':')
      start = i + 1;
  }
  for (int i = start; i < int(name.size()); ++i) {
    if (name[std::size_t(i)] != '.') continue;
    std::fill(name.begin() + i, name.end(), ' ');
    return;
  }
}

void ExportStatistics(CourseSlot& slot) {
  ShowExportFrame(slot);
  Text80 name;
  if (!AskBaseName(slot, name)) return;
  StripExtension(name);
  const std::string base = Trimmed(name);

  // The section first: without students nothing is made.
  ExportRecords records;
  RecordBuffer index;
  int indexBlock = 0;
  if (!OpenStatSection(slot.container, index, indexBlock)) return;
  const bool gathered = GatherRecords(slot.container, records);
  // Without students the export ends quietly. A value that did not fit is reported further down,
  // before any file is created.
  if (records.students.empty()) return;

  CourseSlot& system = FirstSlot(slot);
  GotoFrame(system, system.systemSection, kLayoutFrame);
  // LoadFrame fills the text plane that is read as the layout. This replaces the export frame in
  // the slot, which is why ShowExportFrame is called again afterwards.
  LoadFrame(system);
  std::array<TableLayout, 3> tables;
  const bool layout = system.textPlane && ReadExportLayout(*system.textPlane, tables);
  if (!layout || !gathered) {
    ExportError(slot);
    return;
  }

  ShowExportFrame(slot);
  // The objects are built in place. A copy of an open DbfFile would share its handle, and both
  // destructors would close it.
  std::array<DbfFile, 3> files{DbfFile(base + ".DB1"), DbfFile(base + ".DB2"), DbfFile(base + ".DB3")};
  const std::array<const std::vector<std::string>*, 3> rows{&records.students, &records.lessons,
                                                            &records.traces};
  bool written = true;
  for (std::size_t t = 0; t < files.size() && written; ++t) written = files[t].Create(tables[t]);
  for (std::size_t t = 0; t < files.size() && written; ++t) {
    for (const std::string& record : *rows[t]) {
      if (!(written = files[t].Write(record))) break;
    }
  }
  // Counts are patched only after all three files have all their records, so a failure in the
  // third also leaves the first two at 0.
  for (std::size_t t = 0; t < files.size() && written; ++t)
    written = files[t].PatchRecordCount(std::uint32_t(rows[t]->size()));
  // Close stands before `written` so that it runs for every file even after a failure.
  for (DbfFile& file : files) written = file.Close() && written;
  if (!written) {
    ExportError(slot);
    return;
  }

  ShowExportFrame(slot);
  PrintArea(system, '4');
  PrintArea(system, '5');
  for (int digit = 1; digit <= 3; ++digit) {
    Marker* marker = nullptr;
    int at = 0;
    // A frame without one of the fields O1 to O3 just does not show that file's name.
    if (!FindMarker(system, 'O', std::uint8_t('0' + digit), marker, at)) continue;
    toolkit::ConsoleGotoRowCol(marker->row, marker->column);
    for (char c : files[std::size_t(digit - 1)].Name()) toolkit::ConsolePutChar(std::uint8_t(c));
  }
  PrintArea(system, '6');
  WaitKey();
}

}  // namespace shell
