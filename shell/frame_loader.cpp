// Frame loading.
#include "frame_loader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "exits.h"
#include "field_editor.h"
#include "frame_pictures.h"

namespace shell {

namespace {

// The frame stream's codes are the bytes 1 and 2. Of the eight bytes of
// `word` this marks (sets the high bit of) those below 3: surely the first
// of them, perhaps later ones too; none when no byte is below 3.
std::uint64_t BelowThreeMarks(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  return (word - kOnes * 3) & ~word & kHighs;
}

// The place (0 to 7) of the first of the eight bytes of `word`, as they lie
// in memory, that is below 3; 8 when none is.
int FirstBelowThree(std::uint64_t word) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  const std::uint64_t marks = BelowThreeMarks(word);
  return marks == 0 ? 8 : std::countr_zero(marks) / 8;
}

// The next byte of the frame stream; every byte past the chain's end is 2.
// `ended` is set once the stream has no more bytes of its own.
std::uint8_t FrameByte(CourseSlot& slot, bool& ended) {
  // A byte of the block in hand, as ReadStreamByte gives it, straight from the buffer.
  StreamState& stream = slot.container.stream;
  if (stream.position >= 1 && stream.position <= kRecordBytes)
    return (*slot.streamBuffer)[std::size_t(stream.position++ - 1)];
  std::uint8_t byte = 2;
  if (ReadStreamByte(slot.container, byte, *slot.streamBuffer) != kStreamDone) {
    byte = 2;
    ended = true;
  }
  return byte;
}

void StartStreamAt(CourseSlot& slot, int block, int position) {
  slot.container.stream.currentBlock = block;
  slot.container.stream.blockInHand = block;
  slot.container.stream.position = position;
}

// The packed branch table from the stream, every byte stored as read
// until the end mark or until the table is full; gives the number of bytes
// stored. A pattern length above 80 is stored as 80 and the surplus pattern
// bytes are read past, so that the table stays in step with UnpackBranchEntry.
std::size_t ReadBranchTable(CourseSlot& slot, PackedBranchTable& table) {
  bool ended = false;
  std::size_t i = 0;
  auto full = [&] { return i >= table.size(); };
  // The next stream byte into the table; false once the table is full.
  auto take = [&](std::uint8_t& byte) {
    if (full()) return false;
    byte = FrameByte(slot, ended);
    table[i++] = byte;
    return true;
  };
  std::uint8_t byte = 0;
  while (!full()) {
    if (!take(byte) || byte == kBranchTableEnd) return i;
    const int length = byte;
    if (length > kMaxPatternLength) table[i - 1] = kMaxPatternLength;
    for (int k = 0; k < length; ++k) {
      if (k < kMaxPatternLength) {
        if (!take(byte)) return i;
      } else {
        FrameByte(slot, ended);
      }
    }
    if (!take(byte)) return i;  // value
    if (!take(byte)) return i;  // section
    if (byte != 0) {
      for (int k = 0; k < 7; ++k) {
        if (!take(byte)) return i;
      }
    }
    if (!take(byte)) return i;  // frame - 1
  }
  return i;
}

// The branch table of the frame; what the stream does not fill holds the end mark.
void LoadBranchTable(CourseSlot& slot) {
  PackedBranchTable& table = *slot.branchTable;
  const std::size_t stored = slot.header.noBranchTable() ? 0 : ReadBranchTable(slot, table);
  std::fill(table.begin() + long(stored), table.end(), kBranchTableEnd);
}

void ReadSectionHeader(CourseSlot& first, const EntryName& name) {
  first.sectionName = name;
  DirectoryEntry entry;
  entry.name = name;
  if (DirectoryOp(first.container, kLookUpEntry, entry) != kDirectoryDone) {
    WriteOutput("< A100 >  HELP: ");
    WriteOutput(std::string_view(name.data(), name.size()));
    WriteOutputLine(" ???");
    WaitKey();
    FatalExit(kExitSectionMissing);
  }
  // A header that cannot be read holds no frames.
  if (RecordIO(first.container, kReadRecord, *first.sectionHeader, entry.firstBlock) != kRecordDone) {
    first.sectionHeader->fill(0);
  }
  first.sectionHeaderState = 1;
}

[[noreturn]] void FrameMissing(int n) {
  WriteOutput("< A101 >  HELP: ");
  WriteOutput(std::to_string(n));
  WriteOutputLine(" ???");
  WaitKey();
  FatalExit(kExitFrameMissing);
}

}  // namespace

void GotoFrame(CourseSlot& slot, const EntryName& section, int n) {
  CourseSlot& first = FirstSlot(slot);
  // A header buffer made afresh holds no header yet, whatever the state says.
  if (!first.sectionHeader) {
    first.sectionHeader = std::make_unique<RecordBuffer>();
    first.sectionHeaderState = 0;
  }
  if (section != first.sectionName) first.sectionHeaderState = 0;
  if (first.sectionHeaderState == 0) ReadSectionHeader(first, section);
  int block = FrameBlockInFile(first, *first.sectionHeader, n);
  if (block == 0) FrameMissing(n);
  first.frameBlock = std::int16_t(block);
  first.currentFrame = std::uint16_t(n);
}

void LoadFrame(CourseSlot& slot) {
  if (!slot.streamBuffer) slot.streamBuffer = std::make_unique<RecordBuffer>();
  if (!slot.textPlane) slot.textPlane = std::make_unique<TextPlane>();
  if (!slot.branchTable) slot.branchTable = std::make_unique<PackedBranchTable>();
  RecordBuffer& buffer = *slot.streamBuffer;

  // The header from the first block.
  const std::int16_t saved = slot.frameBlock;
  slot.loadingBlock = saved;
  if (RecordIO(slot.container, kReadRecord, buffer, saved) != kRecordDone) {
    // A first block that cannot be read gives an empty frame: no branch
    // table, no planes, no picture.
    buffer.fill(0);
    buffer[0] = 21;
    buffer[2] = 1;
  }
  slot.container.stream.blocksPassed = 1;
  std::copy_n(buffer.begin(), slot.header.bytes.size(), slot.header.bytes.begin());
  slot.restartPosition = slot.header.startPosition();

  // The branch table.
  StartStreamAt(slot, saved, slot.restartPosition);
  LoadBranchTable(slot);
  slot.restartPosition = std::uint16_t(slot.container.stream.position);

  // The planes (decoding writes every cell of the text plane).
  if (slot.header.hasTextPlane()) {
    DecodeFramePlanes(*slot.textPlane, buffer, slot);
    if (slot.header.hasPicture()) slot.restartPosition = std::uint16_t(slot.container.stream.position);
  } else {
    slot.textPlane->fill(' ');
  }

  // The picture.
  if (slot.pictureSuppressed == 0 && slot.header.hasPicture()) {
    slot.container.stream.position = slot.restartPosition;
    ShowPicture(slot.header, buffer, slot);
  }

  slot.frameBlock = saved;
}

void DecodeFramePlanes(TextPlane& plane, RecordBuffer& /*stream*/, CourseSlot& slot) {
  if (!slot.colourPlane) slot.colourPlane = std::make_unique<ColourPlane>();
  ColourPlane& colours = *slot.colourPlane;
  slot.container.stream.position = slot.restartPosition;

  bool ended = false;
  // The bytes of the block in hand come from locals (the plane's bytes
  // could alias the stream's fields); FrameByte fetches the next block.
  StreamState& stream = slot.container.stream;
  int position = stream.position;
  const std::uint8_t* const block = slot.streamBuffer->data();  // refilled in place with each block
  auto next = [&]() -> std::uint8_t {
    if (position >= 1 && position <= kRecordBytes) return block[position++ - 1];
    stream.position = position;
    const std::uint8_t byte = FrameByte(slot, ended);
    position = stream.position;
    return byte;
  };
  int i = 1;
  std::uint8_t code = next();
  while (i <= kPlaneCells && code != 2) {
    if (code == 1) {
      std::uint8_t character = next();
      int count = next();
      if (ended) break;  // a code cut off by the chain's end writes nothing
      std::fill_n(plane.begin() + (i - 1), std::min(count, kPlaneCells + 1 - i), character);
      i += count;
    } else {
      plane[std::size_t(i - 1)] = code;
      ++i;
      // The characters that follow it in the block in hand, up to a code,
      // the block's end or the plane's end, as the steps above take them.
      if (position >= 1 && i <= kPlaneCells) {
        const int n = std::min(kRecordBytes + 1 - position, kPlaneCells + 1 - i);
        const std::uint8_t* from = block + (position - 1);
        std::uint8_t* to = plane.data() + (i - 1);
        int k = 0;
        // Sixteen at a time while none of them is below 3, then eight at a
        // time up to the first byte below 3: a code ends the characters, a
        // 0 is one of them.
        while (k + 16 <= n) {
          std::uint64_t first, second;
          std::memcpy(&first, from + k, 8);
          std::memcpy(&second, from + k + 8, 8);
          if ((BelowThreeMarks(first) | BelowThreeMarks(second)) != 0) break;
          std::memcpy(to + k, from + k, 16);
          k += 16;
        }
        while (k + 8 <= n) {
          std::uint64_t eight;
          std::memcpy(&eight, from + k, 8);
          const int below = FirstBelowThree(eight);
          if (below == 8) {
            std::memcpy(to + k, &eight, 8);
            k += 8;
            continue;
          }
          for (int j = 0; j < below; ++j) to[k + j] = from[k + j];
          k += below;
          if (from[k] != 0) break;
          to[k++] = 0;
        }
        while (k < n && from[k] != 1 && from[k] != 2) {
          to[k] = from[k];
          ++k;
        }
        i += k;
        position += k;
      }
    }
    code = next();
  }
  stream.position = position;
  if (i <= kPlaneCells) std::fill(plane.begin() + (i - 1), plane.end(), std::uint8_t(' '));

  int background = slot.frameBackground;
  int foreground = slot.frameText;
  const std::uint8_t colour = slot.header.colour();
  if (colour != 0) {
    background = colour >> 4;
    foreground = colour & 0x0F;
  }
  const std::uint8_t attribute = std::uint8_t(background * 16 + foreground);
  colours.fill(attribute);

  if (colour == 0) {
    slot.header.bytes[7] = attribute;
    return;
  }
  // The colour list; a list cut off by the chain's end keeps what it gave.
  for (int triple = 0; triple < kPlaneCells && !ended; ++triple) {
    if (position >= 1 && position + 2 <= kRecordBytes) {  // the whole triple in the block in hand
      const int cell = block[position - 1] | block[position] << 8;
      if (cell < 1 || cell > kPlaneCells) {
        position += 2;
        break;
      }
      colours[std::size_t(cell - 1)] = block[position + 1];
      position += 3;
      continue;
    }
    int low = next();
    int high = next();
    int cell = low | high << 8;
    if (ended || cell < 1 || cell > kPlaneCells) break;
    std::uint8_t value = next();
    if (ended) break;
    colours[std::size_t(cell - 1)] = value;
  }
  stream.position = position;
}

namespace {

template <typename T>
std::optional<T> CopyOf(const std::unique_ptr<T>& buffer) {
  if (!buffer) return std::nullopt;
  return *buffer;
}

template <typename T>
void PutBack(std::unique_ptr<T>& buffer, const std::optional<T>& kept) {
  if (!kept) {
    buffer.reset();
    return;
  }
  if (!buffer) buffer = std::make_unique<T>();
  *buffer = *kept;
}

}  // namespace

KeptSlotFrame::KeptSlotFrame(CourseSlot& slot)
    : slot_(slot),
      sectionName_(slot.sectionName),
      sectionHeader_(CopyOf(slot.sectionHeader)),
      sectionHeaderState_(slot.sectionHeaderState),
      header_(slot.header),
      branchTable_(CopyOf(slot.branchTable)),
      textPlane_(CopyOf(slot.textPlane)),
      colourPlane_(CopyOf(slot.colourPlane)),
      markers_(slot.markers),
      frameBlock_(slot.frameBlock),
      restartPosition_(slot.restartPosition),
      currentFrame_(slot.currentFrame),
      loadingBlock_(slot.loadingBlock),
      calculatorKind_(slot.calculatorKind),
      pendingSection_(slot.pendingSection),
      pendingFrame_(slot.pendingFrame) {}

KeptSlotFrame::~KeptSlotFrame() {
  slot_.sectionName = sectionName_;
  PutBack(slot_.sectionHeader, sectionHeader_);
  slot_.sectionHeaderState = sectionHeaderState_;
  slot_.header = header_;
  PutBack(slot_.branchTable, branchTable_);
  PutBack(slot_.textPlane, textPlane_);
  PutBack(slot_.colourPlane, colourPlane_);
  slot_.markers = markers_;
  slot_.frameBlock = frameBlock_;
  slot_.restartPosition = restartPosition_;
  slot_.currentFrame = currentFrame_;
  slot_.loadingBlock = loadingBlock_;
  slot_.calculatorKind = calculatorKind_;
  slot_.pendingSection = pendingSection_;
  slot_.pendingFrame = pendingFrame_;
}

}  // namespace shell
