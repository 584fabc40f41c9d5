/*
 * Turns a line-based description into a Course in memory, and a Course into the image of a file
 * made of 512-byte records. ParseDescription fills the structures, FrameStream turns one frame
 * into bytes, and BuildCourse lays those streams out as chains of records tied together by an
 * allocation table. BuildCourse makes the streams before it places anything, because their lengths
 * decide how large the table and the file must be. Faults in the description or in the layout are
 * thrown as std::runtime_error.
 */
#include "coursebuild.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "cp866.h"

namespace coursebuild {
namespace {

constexpr int kRecord = 512;
constexpr int kCells = 1920;

// Also cuts: text longer than width loses its tail, so every field written from the result has
// exactly its fixed length.
std::string Pad(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// Low byte first. Negative values come out in two's complement, so -2 is stored as FE FF. The
// caller must make sure that at + 1 still lies inside the file.
void Put16(std::vector<std::uint8_t>& file, std::size_t at, int value) {
  file[at] = std::uint8_t(value & 0xFF);
  file[at + 1] = std::uint8_t((value >> 8) & 0xFF);
}

// The 16-bit creation date of a directory entry from a dd/mm/yy text.
int PackedDate(const std::string& date) {
  // The low four bits of an ASCII digit are its value, and a blank counts as 0. The text must have
  // 8 characters, which BuildCourse ensures by padding. "01/01/26" gives day 1, month 1 and year
  // field 40, so 1 + 32 + 20480 = 20513.
  auto two = [&](std::size_t at) { return (date[at] & 15) * 10 + (date[at + 1] & 15); };
  const int day = two(0) & 31, month = two(3) & 15, yy = two(6);
  const int year_field = yy >= 50 ? ((yy % 64) - 50) & 127 : yy + 14;
  return day + 32 * month + 512 * year_field;
}

// Text with \xNN and \\ escapes, UTF-8 otherwise, to CP866 bytes.
std::string Unescape(const std::string& text) {
  // Plain text collects here and is converted only when an escape or the end is reached. That way
  // a multi-byte character is converted whole, while an escaped byte goes to the output as it is,
  // without conversion.
  std::string utf8;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == '\\') {
        out += cp866::FromUtf8(utf8);
        utf8.clear();
        out += '\\';
        ++i;
        continue;
      }
      // Both digits must be present: "\x41" gives the byte 41 hex, but "\x4" at the end of the
      // text stays as written, as does a backslash before any other character.
      if (text[i + 1] == 'x' && i + 3 < text.size()) {
        out += cp866::FromUtf8(utf8);
        utf8.clear();
        out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
        i += 3;
        continue;
      }
    }
    utf8 += text[i];
  }
  out += cp866::FromUtf8(utf8);
  return out;
}

// Reads to the end of the line, each token in base 16 with or without a prefix. A token that is no
// number throws, and ParseDescription turns that into a message with the line number.
std::vector<std::uint8_t> HexBytes(std::istringstream& in) {
  std::vector<std::uint8_t> bytes;
  std::string tok;
  while (in >> tok) bytes.push_back(std::uint8_t(std::stoi(tok, nullptr, 16)));
  return bytes;
}

// Base 0 lets the prefix choose: "0x12" is 18, "12" is 12, and "012" is octal and gives 10.
int Number(const std::string& tok) { return int(std::stol(tok, nullptr, 0)); }

}  // namespace

bool ReadPasswordKey(std::uint8_t& key) {
  // Set before any check, so the caller holds 75 even when the result is false. An unset or empty
  // setting is not an error.
  key = 75;
  const char* v = std::getenv("VERANT_PASSWORD_KEY");
  if (!v || !*v) return true;
  const std::string text(v);
  const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
  const std::string digits = hex ? text.substr(2) : text;
  const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  // std::stol would accept a sign, leading blanks or trailing letters, so the digits are checked
  // first. "0x" alone leaves no digits and is refused.
  if (digits.empty() || digits.size() > 8 || digits.find_first_not_of(allowed) != std::string::npos)
    return false;
  const long number = std::stol(digits, nullptr, hex ? 16 : 10);
  if (number > 255) return false;
  key = std::uint8_t(number);
  return true;
}

std::uint8_t PasswordKey() {
  std::uint8_t key = 0;
  // The result is dropped on purpose of the default: with an unusable setting the key is still 75.
  // Callers who want to report the setting must call ReadPasswordKey themselves.
  ReadPasswordKey(key);
  return key;
}

std::string ScramblePassword(const std::string& clear) {
  std::string p = Pad(clear, 8);
  // A password of blanks is stored as blanks, the same as no password, instead of being shifted by
  // the key.
  if (p == std::string(8, ' ')) return p;
  std::string stored(8, ' ');
  // The subtraction wraps within a byte. With key 75, "A" (65) becomes 246 in the last byte, and
  // the seven padding blanks (32) become 213 in the bytes before it.
  for (int i = 0; i < 8; ++i) stored[7 - i] = char(std::uint8_t(p[i]) - PasswordKey());
  return stored;
}

std::vector<std::uint8_t> FrameStream(const Frame& frame) {
  std::vector<std::uint8_t> s(frame.header, frame.header + 20);
  // Position of the first data byte, counted from 1: 21 right after the 20-byte header, 25 with 4
  // bytes of padding. It is a single byte, so padding above 234 does not fit.
  s[0] = std::uint8_t(21 + frame.padding_after_header);
  s.insert(s.end(), frame.padding_after_header, 0);
  // Raw bytes replace everything after the padding: branches, text, colours and picture are
  // ignored, and so is the colour check below.
  if (frame.has_raw) {
    s.insert(s.end(), frame.raw.begin(), frame.raw.end());
    return s;
  }
  if (!frame.no_branch_table) {
    for (const Branch& b : frame.branches) {
      // Trailing blanks are dropped, but one character always remains, so the length byte is never
      // 0 and a pattern of blanks becomes a single blank.
      std::string pattern = b.pattern;
      while (pattern.size() > 1 && pattern.back() == ' ') pattern.pop_back();
      if (pattern.empty()) pattern = " ";
      if (pattern.size() > 80) throw std::runtime_error("pattern longer than 80 characters");
      s.push_back(std::uint8_t(pattern.size()));
      s.insert(s.end(), pattern.begin(), pattern.end());
      s.push_back(std::uint8_t(b.value));
      // The section field varies in length: one 0 byte for the current section, otherwise a name
      // of exactly 8 bytes.
      if (b.section.empty()) {
        s.push_back(0);
      } else {
        std::string name = Pad(b.section, 8);
        s.insert(s.end(), name.begin(), name.end());
      }
      // Stored from 0, so frames 1 to 256 fit in one byte.
      s.push_back(std::uint8_t(b.frame - 1));
    }
    // End of the table. It stands where the next length byte would be, and lengths stop at 80, so
    // the two cannot be confused.
    s.push_back(127);
  }
  if (s[6] == 1) {
    std::string cells;
    for (std::size_t r = 0; r < 24; ++r)
      cells += Pad(r < frame.lines.size() ? frame.lines[r] : std::string(), 80);
    // Blanks after the last used cell are not stored; the end mark 2 stands for them. A screen
    // with only blanks is just that mark.
    std::size_t used = cells.find_last_not_of(' ');
    used = used == std::string::npos ? 0 : used + 1;
    for (std::size_t i = 0; i < used;) {
      std::size_t run = 1;
      while (i + run < used && cells[i + run] == cells[i] && run < 255) ++run;
      const std::uint8_t ch = std::uint8_t(cells[i]);
      // A run takes three bytes (1, character, count), so it saves space from 4 equal cells on:
      // "AAAAAB" becomes 1, A, 5, B. Characters 1 and 2 always go this way, because on their own
      // they would read as the run mark and the end mark. The count is one byte, so 300 equal
      // cells become runs of 255 and 45.
      if (run >= 4 || ch == 1 || ch == 2) {
        s.push_back(1);
        s.push_back(ch);
        s.push_back(std::uint8_t(run));
        i += run;
      } else {
        s.push_back(ch);
        ++i;
      }
    }
    s.push_back(2);
    // Each entry is the cell number, low byte first, and the attribute. Cells count from 1, which
    // leaves cell 0 free to end the list.
    if (s[7] != 0) {
      for (const Frame::Colour& c : frame.colours) {
        s.push_back(std::uint8_t(c.cell & 0xFF));
        s.push_back(std::uint8_t(c.cell >> 8));
        s.push_back(c.attr);
      }
      s.push_back(0);
      s.push_back(0);
    }
  }
  // Without a colour byte the list above is not written, so the build stops here rather than lose
  // the colours.
  if (s[7] == 0 && !frame.colours.empty())
    throw std::runtime_error("frame " + std::to_string(frame.number) + ": a colour list needs a colour byte");
  if (s[5] == 1) s.insert(s.end(), frame.picture.begin(), frame.picture.end());
  return s;
}

std::vector<std::uint8_t> BuildCourse(const Course& course) {
  // Blocks: record 0, the table, the directory, per section its header and
  // the chains of its frames, then spare free blocks.
  std::vector<std::vector<std::uint8_t>> streams;
  // Counts the records after the table, apart from the spare ones: directory, section headers and
  // frame chains. Each stream is rounded up to whole records, so 513 bytes take 2.
  int content = course.directory_records;
  for (const Section& sec : course.sections) {
    content += 1;
    for (const Frame& f : sec.frames) {
      streams.push_back(FrameStream(f));
      content += int((streams.back().size() + kRecord - 1) / kRecord);
    }
  }
  // The table needs entries for its own records too, so its size is raised until it covers itself.
  // With 255 content records and no spare ones, one table record makes 257 records in total, which
  // is one too many; two make 258, which fit.
  int table = 1;
  while ((1 + table + content + course.spare_blocks + 255) / 256 > table) ++table;
  const int n = 1 + table + content + course.spare_blocks;
  std::vector<std::uint8_t> file(std::size_t(n) * kRecord, 0);
  // Entry values: -2 is a free record, -1 marks record 0 and the table, 0 ends a chain, and any
  // other value is the next record of the chain. Spare records simply keep the -2.
  std::vector<int> entry(std::size_t(n), -2);
  for (int b = 0; b <= table; ++b) entry[b] = -1;

  // Record 0.
  const std::string date = Pad(course.date, 8);
  for (int i = 0; i < 8; ++i) file[8 + i] = std::uint8_t(date[i]);
  const std::string cpw = ScramblePassword(course.password);
  for (int i = 0; i < 8; ++i) file[16 + i] = std::uint8_t(cpw[i]);
  Put16(file, 32, course.saved_state_record);

  int next = table + 1;
  const int first_dir = next;
  for (int d = 0; d < course.directory_records; ++d, ++next)
    entry[next] = d + 1 < course.directory_records ? next + 1 : 0;

  // A directory record holds 32 entries of 16 bytes, and an end entry uses up one of them: one
  // record with an end entry takes 31 sections. The check must come before the entries are
  // written, or they would run into the records after the directory.
  if (int(course.sections.size()) > 32 * course.directory_records - (course.directory_end ? 1 : 0))
    throw std::runtime_error("too many sections for the directory");

  // Streams were stored section by section and frame by frame, so this loop must visit the frames
  // in the same order to pair each with its own stream.
  std::size_t stream_index = 0;
  for (std::size_t si = 0; si < course.sections.size(); ++si) {
    const Section& sec = course.sections[si];
    const int header = next++;
    entry[header] = 0;
    const std::size_t h = std::size_t(header) * kRecord;
    for (const Frame& f : sec.frames) {
      const std::vector<std::uint8_t>& stream = streams[stream_index++];
      const int blocks = int((stream.size() + kRecord - 1) / kRecord);
      if (f.number < 1 || f.number > 128) throw std::runtime_error("frame number outside 1..128");
      // The section header starts with 128 words, one per frame number, each holding the first
      // record of that frame's chain. Numbers without a frame stay 0, and if a number occurs twice
      // the later chain is the one pointed to.
      Put16(file, h + 2 * (f.number - 1), next);
      for (int k = 0; k < blocks; ++k) {
        // Links the records in sequence: a stream of 1100 bytes placed at record 10 gives 10 to
        // 11, 11 to 12, and 0 for 12. The rest of the last record stays zero.
        entry[next + k] = k + 1 < blocks ? next + k + 1 : 0;
        for (int i = 0; i < kRecord && std::size_t(k * kRecord + i) < stream.size(); ++i)
          file[std::size_t(next + k) * kRecord + i] = stream[std::size_t(k * kRecord + i)];
      }
      next += blocks;
    }
    Put16(file, h + 256, sec.wrong_limit);
    Put16(file, h + 258, sec.time_limit);
    const std::string text = Pad(sec.text, 16);
    for (int i = 0; i < 16; ++i) file[h + 260 + i] = std::uint8_t(text[i]);
    const std::string pw = ScramblePassword(sec.password);
    for (int i = 0; i < 8; ++i) file[h + 286 + i] = std::uint8_t(pw[i]);
    file[h + 307] = std::uint8_t(sec.statistics);

    // Directory entry.
    const int rec = first_dir + int(si / 32);
    const std::size_t e = std::size_t(rec) * kRecord + (si % 32) * 16;
    const std::string name = Pad(sec.name, 8);
    for (int i = 0; i < 8; ++i) file[e + i] = std::uint8_t(name[i]);
    Put16(file, e + 8, header);
    Put16(file, e + 10, 1);
    Put16(file, e + 12, PackedDate(date));
    file[e + 14] = 1;
  }
  // The end entry takes the slot after the last section; the capacity check above has kept it
  // free.
  if (course.directory_end) {
    const std::size_t si = course.sections.size();
    const std::size_t e = std::size_t(first_dir + int(si / 32)) * kRecord + (si % 32) * 16;
    for (int i = 0; i < 8; ++i) file[e + i] = ' ';
    file[e + 14] = 3;
  }
  // Allocation table.
  for (int b = 0; b < n; ++b) {
    // The table starts at record 1 with 256 two-byte entries per record, so block 300 is found in
    // record 2 at offset 88.
    const std::size_t at = std::size_t(1 + b / 256) * kRecord + std::size_t(b % 256) * 2;
    Put16(file, at, entry[b] & 0xFFFF);
  }
  // Table entries past the file's end stay free-looking (-2), as a table record holds 256.
  for (int b = n; b < table * 256; ++b) {
    const std::size_t at = std::size_t(1 + b / 256) * kRecord + std::size_t(b % 256) * 2;
    Put16(file, at, 0xFFFE);
  }
  return file;
}

std::string StartupFile(const Course& course) {
  std::string out;
  for (const std::string& l : course.startup) out += l + "\r\n";
  return out;
}

Course ParseDescription(const std::string& text) {
  Course course;
  // Both pointers refer to the last element of a growing vector. They are set again after each
  // emplace_back, since growth may move the elements and leave an older pointer dangling.
  Section* sec = nullptr;
  Frame* frame = nullptr;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Always throws, so the code after a failed check can rely on the condition it tested.
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("line " + std::to_string(number) + ": " + why);
  };
  bool in_startup = false;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Handled before comments and blank lines are skipped, so start-up lines keep their '#',
    // indentation and empty lines, and escapes are not decoded. Only a line that is exactly
    // "endstartup" ends the block.
    if (in_startup) {
      if (line == "endstartup")
        in_startup = false;
      else
        course.startup.push_back(cp866::FromUtf8(line));
      continue;
    }
    if (line == "startup") {
      in_startup = true;
      continue;
    }
    std::size_t lead = line.find_first_not_of(" \t");
    if (lead == std::string::npos) continue;
    // Everything after the bar is screen text, including leading blanks and '#'. The length is
    // checked after the escapes are decoded, because "\x41" fills one cell, not four.
    if (line[lead] == '|') {
      if (!frame) fail("text line outside a frame");
      if (frame->lines.size() >= 24) fail("more than 24 text lines");
      std::string cells = Unescape(line.substr(lead + 1));
      if (cells.size() > 80) fail("text line longer than 80 characters");
      frame->lines.push_back(cells);
      // Without this byte FrameStream would leave the text out.
      frame->header[6] = 1;
      continue;
    }
    if (line[lead] == '#') continue;
    std::istringstream in(line.substr(lead));
    std::string word;
    in >> word;
    // Takes the remainder of the line without its leading blanks; trailing blanks are kept.
    auto rest = [&] {
      std::string r;
      std::getline(in, r);
      std::size_t b = r.find_first_not_of(' ');
      return b == std::string::npos ? std::string() : r.substr(b);
    };
    auto need_frame = [&] {
      if (!frame) fail("'" + word + "' outside a frame");
    };
    auto need_section = [&] {
      if (!sec) fail("'" + word + "' outside a section");
    };
    auto set_header = [&](int at, int value) {
      frame->header[at] = std::uint8_t(value);
      frame->header_set[at] = true;
    };
    try {
      if (word == "date") {
        course.date = rest();
      } else if (word == "course-password") {
        course.password = Unescape(rest());
      } else if (word == "spare") {
        in >> course.spare_blocks;
      } else if (word == "dirend") {
        course.directory_end = true;
      } else if (word == "directory-records") {
        in >> course.directory_records;
      } else if (word == "saved-state") {
        in >> course.saved_state_record;
      } else if (word == "section") {
        course.sections.emplace_back();
        sec = &course.sections.back();
        // Frame words after a new section must wait for its first "frame" line instead of changing
        // a frame of the section before.
        frame = nullptr;
        sec->name = Unescape(rest());
        if (sec->name.empty() || sec->name.size() > 8) fail("section name of 1 to 8 characters");
      } else if (word == "limit") {
        need_section();
        in >> sec->wrong_limit;
      } else if (word == "time") {
        need_section();
        in >> sec->time_limit;
      } else if (word == "student") {
        need_section();
        sec->text = Unescape(rest());
      } else if (word == "password") {
        need_section();
        sec->password = Unescape(rest());
        // Checked here because ScramblePassword would silently cut a longer one.
        if (sec->password.size() > 8) fail("password longer than 8 characters");
      } else if (word == "statistics") {
        need_section();
        in >> sec->statistics;
      } else if (word == "frame") {
        need_section();
        sec->frames.emplace_back();
        frame = &sec->frames.back();
        in >> frame->number;
      } else if (word == "header") {
        need_frame();
        std::string tok;
        while (in >> tok) {
          std::size_t eq = tok.find('=');
          if (eq == std::string::npos) fail("header items are BYTE=VALUE");
          int at = Number(tok.substr(0, eq));
          // Byte 0 is excluded because FrameStream computes it.
          if (at < 1 || at > 19) fail("header byte outside 1..19");
          set_header(at, Number(tok.substr(eq + 1)));
        }
      } else if (word == "mode") {
        need_frame();
        std::string v;
        in >> v;
        set_header(1, Number(v));
      } else if (word == "flags") {
        need_frame();
        std::string v;
        in >> v;
        set_header(3, Number(v));
      } else if (word == "colour") {
        need_frame();
        std::string v;
        in >> v;
        set_header(7, Number(v));
      } else if (word == "effect") {
        need_frame();
        std::string v;
        in >> v;
        set_header(9, Number(v));
      } else if (word == "timelimit") {
        need_frame();
        int v = 0;
        in >> v;
        // A word split low byte first: 300 is stored as 44 and 1.
        set_header(10, v & 0xFF);
        set_header(11, (v >> 8) & 0xFF);
      } else if (word == "picparams") {
        need_frame();
        // Four words in bytes 12 to 19, in the order EncodeFrameImages uses: x, y, width, height.
        // Values left off the line become 0.
        for (int k = 0; k < 4; ++k) {
          int v = 0;
          in >> v;
          set_header(12 + 2 * k, v & 0xFF);
          set_header(13 + 2 * k, (v >> 8) & 0xFF);
        }
      } else if (word == "nobranch") {
        need_frame();
        // Drops the whole table from the stream, including its end mark, so any branches given for
        // the frame are not written.
        frame->no_branch_table = true;
        set_header(2, 1);
      } else if (word == "branch") {
        // branch VALUE FRAME [SECTION] : PATTERN
        need_frame();
        std::string r = rest();
        // Splits at the first " : ", so the pattern may contain another one. "branch 0 5 : yes"
        // gives value 0, frame 5 and the pattern "yes".
        std::size_t colon = r.find(" : ");
        if (colon == std::string::npos) fail("branch VALUE FRAME [SECTION] : PATTERN");
        std::istringstream head(r.substr(0, colon));
        Branch b;
        head >> b.value >> b.frame;
        std::string section;
        // The head is split at blanks, so a section name containing a blank has to be written with
        // \x20.
        if (head >> section) b.section = Unescape(section);
        b.pattern = Unescape(r.substr(colon + 3));
        frame->branches.push_back(b);
      } else if (word == "text") {
        need_frame();
        // Gives the frame a text plane even if no text line follows; it is then stored as blank.
        frame->header[6] = 1;
      } else if (word == "colours") {
        need_frame();
        int cell, attr;
        std::string a;
        while (in >> cell >> a) {
          attr = Number(a);
          frame->colours.push_back({cell, std::uint8_t(attr)});
        }
      } else if (word == "attr") {
        // attr ROW COL LEN ATTR: rows and columns from 1
        need_frame();
        int row, col, len;
        std::string a;
        in >> row >> col >> len >> a;
        for (int k = 0; k < len; ++k)
          frame->colours.push_back({(row - 1) * 80 + col + k, std::uint8_t(Number(a))});
      } else if (word == "picture") {
        need_frame();
        auto bytes = HexBytes(in);
        // Several picture lines add up, so a long picture can be spread over them.
        frame->picture.insert(frame->picture.end(), bytes.begin(), bytes.end());
        frame->header[5] = 1;
      } else if (word == "image") {
        need_frame();
        Frame::Image image;
        std::string mode;
        // The mode is read as text and passed to Number, because a plain integer read would stop
        // at the x of "0x12" and give 0.
        if (!(in >> image.file >> image.x >> image.y >> mode)) fail("image FILE X Y MODE");
        image.mode = Number(mode);
        frame->images.push_back(image);
      } else if (word == "raw") {
        need_frame();
        auto bytes = HexBytes(in);
        frame->raw.insert(frame->raw.end(), bytes.begin(), bytes.end());
        frame->has_raw = true;
      } else if (word == "pad") {
        need_frame();
        in >> frame->padding_after_header;
      } else {
        fail("unknown word '" + word + "'");
      }
    } catch (const std::invalid_argument&) {
      fail("a number was expected");
    } catch (const std::out_of_range&) {
      fail("a number out of range");
    }
  }
  return course;
}

}  // namespace coursebuild
