// The file selector, on the window system and the DOS directory services.
#include "toolkit/file_selector.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "toolkit/bios.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"

namespace toolkit {

namespace {

constexpr int kItemWidth = 12;
constexpr int kItemText = 15;  // "<" + a 12-character name + ">" and the NUL
constexpr std::size_t kFullNameBytes = 81;
constexpr std::uint8_t kDirectoryAttribute = 0x10;
constexpr std::uint8_t kFileAttributes = 0x21;
constexpr char kNone[] = "  < NONE >  ";

// Memory for the DOS calls: names and the disk transfer area.
constexpr pc::FarPtr kName{pc::kScratchNameSeg, 0x0000};
constexpr pc::FarPtr kDirectoryBuffer{pc::kScratchNameSeg, 0x0200};
constexpr pc::FarPtr kTransferArea{pc::kScratchNameSeg, 0x0400};

pc::Regs Dos(std::uint16_t ax, std::uint16_t dx = 0, std::uint16_t cx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.dx = dx;
  r.cx = cx;
  r.ds = kName.seg;
  CallInterrupt(0x21, r);
  return r;
}

void PutName(const std::string& name) {
  for (std::size_t i = 0; i < name.size() && i < 0x1FF; ++i)
    Hardware().WriteByte(kName.seg, std::uint16_t(kName.off + i), std::uint8_t(name[i]));
  Hardware().WriteByte(kName.seg, std::uint16_t(kName.off + std::min<std::size_t>(name.size(), 0x1FF)), 0);
}

std::string ReadName(pc::FarPtr at, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < limit; ++i) {
    std::uint8_t b = Hardware().ReadByte(at.seg, std::uint16_t(at.off + i));
    if (b == 0) break;
    text += char(b);
  }
  return text;
}

char CurrentDrive() { return char('A' + Dos(0x1900).al()); }
int LogicalDrives() {
  // Selecting the current drive again tells the number of drives.
  return Dos(0x0E00, std::uint16_t(CurrentDrive() - 'A')).al();
}
bool SelectDrive(char drive) {
  Dos(0x0E00, std::uint16_t(drive - 'A'));
  return CurrentDrive() == drive;
}
// The current directory of a drive, without the drive and the leading '\'.
std::string DirectoryOf(char drive) {
  pc::Regs r;
  r.ax = 0x4700;
  r.dx = std::uint16_t(drive - 'A' + 1);
  r.ds = kDirectoryBuffer.seg;
  r.si = kDirectoryBuffer.off;
  CallInterrupt(0x21, r);
  return r.carry() ? std::string() : ReadName(kDirectoryBuffer, 64);
}
bool ChangeDirectory(const std::string& path) {
  PutName(path);
  return !Dos(0x3B00, kName.off).carry();
}

void Capitalise(char* text) {
  for (; *text; ++text) {
    unsigned char c = static_cast<unsigned char>(*text);
    if (c >= 'a' && c <= 'z')
      c = std::uint8_t(c - 0x20);
    else if (c >= 0xA0 && c <= 0xAF)
      c = std::uint8_t(c - 0x20);
    else if (c >= 0xE0 && c <= 0xEF)
      c = std::uint8_t(c - 0x50);
    *text = char(c);
  }
}

// The parts of a path and mask.
struct MaskPath {
  char drive = 0;         // 0: none
  std::string directory;  // with its trailing '\' when given; "" none
  std::string mask;       // NAME.EXT, with '*' for missing parts
};

MaskPath SplitMaskPath(const std::string& text) {
  MaskPath p;
  std::string rest = text;
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  if (rest.size() >= 2 && rest[1] == ':') {
    p.drive = rest[0];
    rest = rest.substr(2);
  }
  std::size_t slash = rest.find_last_of('\\');
  if (slash != std::string::npos) {
    p.directory = rest.substr(0, slash + 1);
    rest = rest.substr(slash + 1);
  }
  std::size_t dot = rest.find('.');
  std::string name = rest.substr(0, dot), extension = dot == std::string::npos ? "" : rest.substr(dot + 1);
  p.mask = (name.empty() ? "*" : name) + "." + (extension.empty() ? "*" : extension);
  return p;
}

// The entries of a listing, taken one by one: the drives, then the
// subdirectories, then the files that match the mask.
class Listing {
 public:
  Listing(char drive, std::string directory, std::string mask, int drives)
      : drive_(drive), directory_(std::move(directory)), mask_(std::move(mask)), drives_(drives) {}

  // The next entry's text and hotkey; false at the end.
  bool Next(std::string& text, std::uint8_t& hotkey) {
    if (hasPending_) {
      hasPending_ = false;
      text = pendingText_;
      hotkey = pendingHotkey_;
      return true;
    }
    return Fetch(text, hotkey);
  }

  // Whether another entry follows (it is read ahead and kept).
  bool HasMore() {
    if (!hasPending_) hasPending_ = Fetch(pendingText_, pendingHotkey_);
    return hasPending_;
  }

 private:
  enum class Stage { kDrives, kDirectories, kFiles };

  bool Fetch(std::string& text, std::uint8_t& hotkey) {
    for (;;) {
      if (stage_ == Stage::kDrives) {
        if (nextDrive_ < drives_) {
          char letter = char('A' + nextDrive_++);
          text = std::string("[ ") + letter + ":]";
          hotkey = std::uint8_t(letter);
          return true;
        }
        stage_ = Stage::kDirectories;
        started_ = false;
      }
      std::string name;
      std::uint8_t attributes = 0;
      if (!Find(stage_ == Stage::kDirectories ? "*.*" : mask_,
                stage_ == Stage::kDirectories ? kDirectoryAttribute : kFileAttributes, name, attributes)) {
        if (stage_ == Stage::kFiles) return false;
        stage_ = Stage::kFiles;
        started_ = false;
        continue;
      }
      const bool isDirectory = attributes & kDirectoryAttribute;
      if (stage_ == Stage::kDirectories) {
        if (!isDirectory) continue;
        if (name == ".") name = "\\";
        text = "<" + name + ">";
      } else {
        if (isDirectory) continue;
        text = name;
      }
      std::uint8_t first = std::uint8_t(name[0]);
      CyrillicToLatinKey(first);
      hotkey = first;
      return true;
    }
  }

  bool Find(const std::string& pattern, std::uint8_t attributes, std::string& name, std::uint8_t& found) {
    pc::Regs r;
    if (!started_) {
      started_ = true;
      PutName(std::string(1, drive_) + ":\\" + directory_ + pattern);
      r = Dos(0x4E00, kName.off, attributes);
    } else {
      r = Dos(0x4F00);
    }
    if (r.carry()) return false;
    found = Hardware().ReadByte(kTransferArea.seg, std::uint16_t(kTransferArea.off + 21));
    name = ReadName({kTransferArea.seg, std::uint16_t(kTransferArea.off + 30)}, 13);
    return !name.empty();
  }

  char drive_;
  std::string directory_;  // with a trailing '\' unless empty (the root)
  std::string mask_;
  int drives_;
  Stage stage_ = Stage::kDrives;
  int nextDrive_ = 0;
  bool started_ = false;
  bool hasPending_ = false;
  std::string pendingText_;
  std::uint8_t pendingHotkey_ = 0;
};

// The directory with a trailing backslash, "" for the root.
std::string WithBackslash(const std::string& directory) {
  return directory.empty() || directory.back() == '\\' ? directory : directory + "\\";
}

struct Selector {
  const WindowStyle& style;
  std::uint16_t flags;
  ItemGrid grid;
  MenuDescriptor menu;
  char drive = 'C';
  std::string directory;  // of the listed drive, with a trailing '\' unless the root
  std::string mask;
  std::string title;
  std::map<char, std::string> firstDirectories;  // of every drive visited, as found

  void Remember(char d) {
    if (!firstDirectories.count(d)) firstDirectories[d] = DirectoryOf(d);
  }
  std::string MaskPathText() const { return std::string(1, drive) + ":\\" + directory + mask; }

  // Fills the page from the listing; false when the listing had nothing more.
  bool FillPage(Listing& listing) {
    const int page = int(grid.items.size());
    std::fill(grid.texts.begin(), grid.texts.end(), 0);
    std::memcpy(grid.Text(0), kNone, sizeof kNone);
    int filled = 0;
    std::string text;
    std::uint8_t hotkey = 0;
    while (filled < page && listing.Next(text, hotkey)) {
      std::uint8_t* buffer = grid.Text(filled);
      std::memset(buffer, 0, kItemText);
      std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), kItemText - 1));
      grid.items[std::size_t(filled)].hotkey = hotkey;
      ++filled;
    }
    for (int i = filled; i < page; ++i) grid.items[std::size_t(i)].hotkey = 0;
    menu.lastSelectable = std::uint16_t(std::max(filled, 1) - 1);
    // The listed drive's item is where the page starts, when it is on it.
    menu.current = 0;
    const std::string driveItem = std::string("[ ") + drive + ":]";
    for (int i = 0; i < filled; ++i)
      if (reinterpret_cast<const char*>(grid.Text(i)) == driveItem) menu.current = std::uint8_t(i);
    return filled > 0;
  }

  std::string ItemText(int i) { return reinterpret_cast<const char*>(grid.Text(i)); }
};

}  // namespace

int FileSelector(const WindowStyle& style, char* pathAndMask, char* fullName, int rows, int columns, int row,
                 int column, std::uint16_t flags) {
  fullName[0] = 0;
  Selector s{style, flags, {}, {}, 'C', {}, {}, {}, {}};

  // Where the student is now, to come back to.
  const char startDrive = CurrentDrive();
  s.Remember(startDrive);
  pc::Regs dta = Dos(0x2F00);
  const pc::FarPtr oldTransferArea{dta.es, dta.bx};
  pc::Regs setDta;
  setDta.ax = 0x1A00;
  setDta.ds = kTransferArea.seg;
  setDta.dx = kTransferArea.off;
  CallInterrupt(0x21, setDta);

  Capitalise(pathAndMask);
  MaskPath given = SplitMaskPath(pathAndMask);
  s.mask = given.mask;
  const int drives = LogicalDrives();
  if (given.drive != 0 && (given.drive < 'A' || given.drive >= 'A' + drives)) given.drive = 0;
  s.drive = given.drive ? given.drive : startDrive;
  s.Remember(s.drive);
  if (s.drive != startDrive && !SelectDrive(s.drive)) s.drive = startDrive;
  // A directory part is entered, so that its subdirectories are entered
  // from it; one that cannot be entered is dropped.
  if (!given.directory.empty()) {
    std::string target = given.directory;
    if (target.size() > 1 && target.back() == '\\') target.pop_back();
    ChangeDirectory(target);
  }
  s.directory = WithBackslash(DirectoryOf(s.drive));

  int result = -2;
  const int count = (flags & kSelectorAcross)
                        ? BuildItemGridAcross(s.grid, columns, rows, kItemWidth, 1, kItemText, 0)
                        : BuildItemGridDown(s.grid, columns, rows, kItemWidth, 1, kItemText, 0);
  if (count == 0) {
    result = -1;
  } else {
    std::uint16_t firstFlags = (flags & kSelectorSaveBackground) ? kMenuSaveBackground : 0;
    s.menu.items = s.grid.items.data();
    s.menu.layoutCount = std::uint16_t(count);
    s.menu.row = std::uint16_t(row);
    s.menu.column = std::uint16_t(column);
    bool listAnew = true, refill = false;
    Listing listing(s.drive, s.directory, s.mask, drives);
    bool running = true;
    while (running) {
      if (listAnew) {
        listing = Listing(s.drive, s.directory, s.mask, drives);
        s.title = s.MaskPathText();
        s.menu.title = s.title.c_str();
        listAnew = false;
        refill = true;
      }
      if (refill) {
        s.FillPage(listing);
        refill = false;
      }
      s.menu.controlFlags = std::uint16_t(0x5C02 | firstFlags | (s.menu.controlFlags & kMenuStartAtKeyWord));
      firstFlags = 0;
      if (RunMenuWindow(style, s.menu) != 0) {
        result = -1;
        break;
      }
      const std::uint16_t ended = s.menu.result;
      const std::uint8_t scan = std::uint8_t(s.menu.keyWord >> 8);
      if (ended & kResultEsc) {
        result = -2;
        running = false;
      } else if (ended & (kResultEnter | kResultSpace)) {
        const std::string text = s.ItemText(s.menu.current);
        if (text.empty() || text == kNone) continue;  // nothing there to choose
        if (text[0] == '[') {
          if (flags & kSelectorStayInDirectory) continue;
          const char newDrive = text[2];
          s.Remember(newDrive);
          ChangeDirectory("\\" + s.firstDirectories[s.drive]);  // the old drive as it was
          if (!SelectDrive(newDrive)) continue;
          s.drive = newDrive;
          s.directory = WithBackslash(DirectoryOf(s.drive));
          listAnew = true;
        } else if (text[0] == '<') {
          if (flags & kSelectorStayInDirectory) continue;
          const std::string name = text.substr(1, text.size() - 2);
          if (!ChangeDirectory(name)) continue;
          s.directory = WithBackslash(DirectoryOf(s.drive));
          listAnew = true;
        } else {
          std::string full = std::string(1, s.drive) + ":\\" + s.directory + text;
          if (full.size() >= kFullNameBytes) full.resize(kFullNameBytes - 1);
          std::memcpy(fullName, full.c_str(), full.size() + 1);
          result = s.menu.current;
          running = false;
        }
      } else if (scan == 0x47 || scan == 0x4F) {  // Home, End
        s.menu.keyWord =
            scan == 0x47 ? std::min<std::uint16_t>(2, s.menu.lastSelectable) : s.menu.lastSelectable;
        s.menu.controlFlags = kMenuStartAtKeyWord;
      } else if (scan == 0x49) {  // PgUp: the listing from its start
        listAnew = true;
      } else if (scan == 0x51) {  // PgDn: the listing's next page, when it has one
        if (listing.HasMore()) refill = true;
      }
    }
    if (flags & kSelectorWriteBackMask) {
      const std::string back = s.MaskPathText();
      std::size_t n = std::min<std::size_t>(back.size(), 80);
      std::memcpy(pathAndMask, back.data(), n);
      pathAndMask[n] = 0;
    }
    s.menu.controlFlags = std::uint16_t(kMenuRestoreBackground | ((flags & kSelectorClear) ? kMenuClear : 0));
    RunMenuWindow(style, s.menu);
    FreeItemGrid(s.grid);
  }

  // Every drive visited gets its directory back, and the first drive is current again.
  for (const auto& [d, dir] : s.firstDirectories) {
    if (SelectDrive(d)) ChangeDirectory("\\" + dir);
  }
  SelectDrive(startDrive);
  setDta.ds = oldTransferArea.seg;
  setDta.dx = oldTransferArea.off;
  setDta.ax = 0x1A00;
  CallInterrupt(0x21, setDta);
  return result;
}

}  // namespace toolkit
