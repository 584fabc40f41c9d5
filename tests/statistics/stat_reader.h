// An independent reader of a course file's statistics section, written
// from the record layouts: record 0, the allocation table, the directory,
// the index record, the 32-byte student heads and lesson results. It
// shares no code with the shell.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace stat_reader {

constexpr int kBlock = 512;

struct Head {
  std::string surname, group;  // CP866, 16 and 8 bytes
  int count = 0;
  int registered = 0;  // packed date
  std::string spare;   // bytes 28 to 31
};

struct Result {
  int date = 0;
  std::string time, section;
  int used = 0, questions = 0, right = 0, traceBlock = 0, mark = 0, traceCount = 0;
  std::string spare;  // bytes 26, 27 and 29
};

struct Student {
  Head head;
  int chain = 0;
  std::vector<Result> results;
  std::vector<int> blocks;
};

struct Section {
  bool present = false;
  int indexBlock = 0;
  std::string index;  // the 512 bytes
  int count = 0;
  int headStream = 0;
  std::vector<int> headBlocks;
  std::vector<Student> students;
};

class CourseFile {
 public:
  explicit CourseFile(std::string bytes) : bytes_(std::move(bytes)) {}

  int Records() const { return int((bytes_.size() + kBlock - 1) / kBlock); }
  int Word(std::size_t at) const {
    return std::int16_t(std::uint8_t(bytes_.at(at)) | std::uint8_t(bytes_.at(at + 1)) << 8);
  }
  std::string Record(int r) const { return bytes_.substr(std::size_t(r) * kBlock, kBlock); }
  // The table entry of a block: word b mod 256 of table record 1 + b div 256.
  int Entry(int b) const { return Word(std::size_t(1 + b / 256) * kBlock + 2 * std::size_t(b % 256)); }
  int FreeBlocks() const {
    int free = 0;
    for (int b = 0; b < Records(); ++b) free += Entry(b) == -2;
    return free;
  }
  std::vector<int> Chain(int first) const {
    std::vector<int> blocks;
    for (int b = first; b > 0 && int(blocks.size()) <= Records(); b = Entry(b)) blocks.push_back(b);
    return blocks;
  }
  // Directory entries in use or deleted, in directory order, up to the end entry.
  struct Entry16 {
    std::string name;
    int first = 0, count = 0, date = 0, status = 0, kind = 0;
  };
  std::vector<Entry16> Directory() const {
    int first = 0;
    while (first < Records() && Entry(first) == -1) ++first;
    std::vector<Entry16> entries;
    for (int r : Chain(first)) {
      for (int i = 0; i < 32; ++i) {
        std::size_t at = std::size_t(r) * kBlock + 16 * std::size_t(i);
        Entry16 e{bytes_.substr(at, 8),
                  Word(at + 8),
                  Word(at + 10),
                  Word(at + 12) & 0xFFFF,
                  std::uint8_t(bytes_[at + 14]),
                  std::uint8_t(bytes_[at + 15])};
        if (e.status >= 3) return entries;
        if (e.status != 0) entries.push_back(e);
      }
    }
    return entries;
  }

  Section Statistics() const {
    Section s;
    const std::string name("STAT\x01   ", 8);
    for (const Entry16& e : Directory()) {
      if (e.status == 1 && e.name == name) {
        s.present = true;
        s.indexBlock = e.first;
      }
    }
    if (!s.present) return s;
    s.index = Record(s.indexBlock);
    const std::size_t base = std::size_t(s.indexBlock) * kBlock;
    s.count = Word(base);
    s.headStream = Word(base + 2);
    s.headBlocks = Chain(s.headStream);
    for (int n = 1; n <= s.count; ++n) {
      Student st;
      std::size_t at =
          std::size_t(s.headBlocks.at(std::size_t((n - 1) / 16))) * kBlock + 32 * std::size_t((n - 1) % 16);
      st.head = Head{bytes_.substr(at, 16), bytes_.substr(at + 16, 8), Word(at + 24), Word(at + 26) & 0xFFFF,
                     bytes_.substr(at + 28, 4)};
      st.chain = Word(base + 4 + 2 * std::size_t(n - 1));
      st.blocks = Chain(st.chain);
      for (int k = 0; k < st.head.count; ++k) {
        std::size_t r = std::size_t(st.blocks.at(std::size_t(k / 16))) * kBlock + 32 * std::size_t(k % 16);
        Result res;
        res.date = Word(r) & 0xFFFF;
        res.time = bytes_.substr(r + 2, 8);
        res.used = Word(r + 10);
        res.section = bytes_.substr(r + 12, 8);
        res.questions = Word(r + 20);
        res.right = Word(r + 22);
        res.traceBlock = Word(r + 24);
        res.spare = bytes_.substr(r + 26, 2) + bytes_.substr(r + 29, 1);
        res.mark = std::uint8_t(bytes_[r + 28]);
        res.traceCount = Word(r + 30);
        st.results.push_back(res);
      }
      s.students.push_back(st);
    }
    return s;
  }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A packed date's day, month and full year: the 7-bit year code keeps
// 0 to 13 for 1950 to 1963, 78 to 113 for 1964 to 1999, 14 to 77 for 2000
// to 2063 and 114 to 127 for 2064 to 2077.
struct Date {
  int day, month, year;
};
inline Date Unpack(int packed) {
  int code = (packed >> 9) & 127;
  int year = code <= 13 ? 1950 + code : code <= 77 ? 1986 + code : code <= 113 ? 1886 + code : 1950 + code;
  return Date{packed & 31, (packed >> 5) & 15, year};
}

// Every block of the section's chains, each counted once; false when a block
// is in two chains or marked free.
inline bool ChainsAreSound(const CourseFile& course, const Section& s) {
  std::set<int> seen;
  auto take = [&](const std::vector<int>& blocks) {
    for (int b : blocks) {
      if (!seen.insert(b).second || course.Entry(b) == -2) return false;
    }
    return true;
  };
  if (!take(course.Chain(s.indexBlock)) || !take(s.headBlocks)) return false;
  for (const Student& st : s.students) {
    if (!take(st.blocks)) return false;
  }
  return true;
}

}  // namespace stat_reader
