// The markup parser's state and output.
#include "markup_state.h"

#include <algorithm>
#include <cstring>

#include "case_conversion.h"

namespace shell {

namespace {

// A character to the output column: into an input-slot run or, marked for
// attribute switching when asked, onto the output line.
void PutOutputChar(MarkupState& state, std::uint8_t character) {
  if (state.outputColumn > kFrameColumns) return;
  const std::size_t at = std::size_t(state.outputColumn - 1);
  // Only source text can open or extend a run: expansion text fails this test, so an input-slot
  // character inside it is written as it is. The run's cells become blanks in the output, and only
  // the marker added later records where it lay.
  if (state.inputSlotChar != 0 && character == state.inputSlotChar && state.inputSlots && !state.expanding) {
    if (state.runStart == 0) {
      state.runStart = state.outputColumn;
      state.runLength = 0;
    }
    ++state.runLength;
    state.output[at] = ' ';
  } else {
    CloseInputSlotRun(state);
    if (state.switchMarking && !state.expanding) state.switchMarks[at] = '*';
    state.output[at] = character;
  }
  // The column stops at one past the last, where the first test turns further characters away.
  ++state.outputColumn;
}

}  // namespace

// Closes a pending input-slot run: it becomes an input slot.
void CloseInputSlotRun(MarkupState& state) {
  if (state.runStart == 0) return;
  // Counted before AddMarker, which takes an input slot's number from this counter.
  ++state.inputSlotCounter;
  // runStart is 1-based and the marker column 0-based: a run from column 5 gives column 4.
  AddMarker(state, state.runStart - 1, state.row, state.runLength, 'S');
  state.runStart = 0;
  state.runLength = 0;
}

void CopyMarkupChar(MarkupState& state, std::uint8_t character) {
  if (state.inputColumn > kFrameColumns || state.outputColumn > kFrameColumns) return;
  PutOutputChar(state, character);
  ++state.inputColumn;
}

void CopyMarkupText(MarkupState& state, bool markup) {
  if (!state.markupContinues) return;
  auto more = [&] { return state.inputColumn <= kFrameColumns && state.outputColumn <= kFrameColumns; };
  auto stops = [&] { return markup && state.source[std::size_t(state.inputColumn - 1)] == state.markerChar; };
  if (state.inputSlotChar != 0 && state.inputSlots && !state.expanding) {
    while (more() && !stops()) CopyMarkupChar(state, state.source[std::size_t(state.inputColumn - 1)]);
    // A run that reaches the marker or the end of the line is still pending on return.
    return;
  }
  // No input slots to find: the characters go to the output as they are.
  if (more() && !stops() && state.runStart != 0) CloseInputSlotRun(state);
  const bool mark = state.switchMarking && !state.expanding;
  const std::uint8_t marker = state.markerChar;
  const std::uint8_t* source = state.source.data();
  std::uint8_t* output = state.output.data();
  std::uint8_t* marks = state.switchMarks.data();
  const int in = state.inputColumn, out = state.outputColumn;
  if (in > kFrameColumns || out > kFrameColumns) return;
  // Up to the marker or to the end of the line or of the output, at once.
  int count = std::min(kFrameColumns + 1 - in, kFrameColumns + 1 - out);
  if (markup) {
    // The search covers only what still fits. A marker right at the input column gives a count of
    // 0, so nothing is copied and the input column stays on it.
    const void* stop = std::memchr(source + in - 1, marker, std::size_t(count));
    if (stop != nullptr) count = int(static_cast<const std::uint8_t*>(stop) - (source + in - 1));
  }
  std::memcpy(output + out - 1, source + in - 1, std::size_t(count));
  if (mark) std::memset(marks + out - 1, '*', std::size_t(count));
  state.inputColumn = in + count;
  state.outputColumn = out + count;
}

void CopyTokenLiterally(MarkupState& state) {
  state.inputColumn = state.tokenStart;
  for (int c = state.tokenStart; c <= state.tokenEnd; ++c)
    CopyMarkupChar(state, state.source[std::size_t(c - 1)]);
  // Set outright because CopyMarkupChar stops advancing once the output is full; the token counts
  // as read even when cut off.
  state.inputColumn = state.tokenEnd + 1;
}

void EmitExpansion(MarkupState& state, std::string_view text, int count) {
  // While set, PutOutputChar neither starts input-slot runs nor sets switch marks. The text goes
  // there directly, as CopyMarkupChar would also move the input column.
  state.expanding = true;
  for (int k = 0; k < count && k < int(text.size()); ++k)
    PutOutputChar(state, std::uint8_t(text[std::size_t(k)]));
  state.expanding = false;
  state.inputColumn = state.tokenEnd + 1;
}

void AddMarker(MarkupState& state, int column, int row, int length, std::uint8_t kind) {
  Marker m;
  m.row = std::int16_t(row);
  m.column = std::int16_t(column);
  m.length = std::int16_t(length);
  // The number is one byte, so an input-slot counter of 257 is stored as 1.
  m.number = kind == 'S' ? std::uint8_t(state.inputSlotCounter) : state.token[1];
  m.kind = kind;
  m.third = state.token[2];
  m.fourth = state.token[3];
  m.selection = 1;
  state.slot->markers.push_back(m);
}

bool GetNameListEntry(const CourseSlot& slot, int n, std::array<std::uint8_t, 16>& name, int& length) {
  if (slot.settings == nullptr || n < 1 || n > slot.settings->nameCount) return false;
  NameListReader reader{&slot.settings->nameList, 0, 0};
  // Entries are a length byte followed by their characters, so entry n is reached only by reading
  // all those before it. Each pass overwrites the name, and the last one leaves entry n.
  for (int entry = 1; entry <= n; ++entry) {
    int size = NextNameListByte(reader);
    name.fill(' ');
    for (int k = 0; k < size; ++k) {
      std::uint8_t c = NextNameListByte(reader);
      // Characters past the 16th are still read, or the next length byte would be taken from the
      // middle of this entry. An entry of 20 yields 16 characters and length 16.
      if (k < int(name.size())) name[std::size_t(k)] = c;
    }
    length = std::min<int>(size, int(name.size()));
  }
  return true;
}

bool LookupCommandWord(const CourseSlot& slot, const std::uint8_t* token, int tokenLength, int& number,
                       int& length) {
  while (tokenLength > 0 && token[tokenLength - 1] == ' ') --tokenLength;
  // On failure, here or at the end, number and length keep the caller's values.
  if (tokenLength == 0 || slot.settings == nullptr) return false;
  std::array<std::uint8_t, 80> key{};
  for (int k = 0; k < tokenLength && k < int(key.size()); ++k) {
    key[std::size_t(k)] = token[k];
    // Only the token is translated. Entries are compared byte for byte, so they match only if
    // stored in the translated form.
    TranslateLayout('V', key[std::size_t(k)]);
  }
  // The entries are read as NextNameListByte reads them, by their place in
  // the list as a whole: 0 past its end.
  const NameList& list = slot.settings->nameList;
  // Every chunk but the last counts as full: three chunks with a fill of 10 give 2 *
  // kNameChunkBytes + 10.
  const int listBytes = list.chunks.empty() ? 0
                                            : int(list.chunks.size() - 1) * kNameChunkBytes +
                                                  std::clamp(list.fill, 0, kNameChunkBytes);
  auto byteAt = [&](int at) {
    return at < listBytes
               ? list.chunks[std::size_t(at / kNameChunkBytes)].data[std::size_t(at % kNameChunkBytes)]
               : std::uint8_t(0);
  };
  int at = 0;  // the place of the entry's length byte
  for (int entry = 1; entry <= slot.settings->nameCount; ++entry) {
    const int size = byteAt(at);
    ++at;
    bool match = size == tokenLength;  // an entry of another length is passed over at once
    for (int k = 0; match && k < size; ++k) match = byteAt(at + k) == key[std::size_t(k)];
    if (match) {
      number = entry;
      length = size;
      return true;
    }
    // Moves to the next length byte. Past the end of the list sizes read as 0, which cannot match
    // because the token has at least one character.
    at += size;
  }
  return false;
}

void SkipNameListBytes(NameListReader& reader, int count) {
  const NameList& list = *reader.list;
  while (count > 0) {
    // A chunk read to its end is left only when more is wanted, the same way NextNameListByte does
    // it, so both can be mixed on one reader.
    if (reader.position >= kNameChunkBytes) {
      ++reader.chunk;
      reader.position = 0;
    }
    if (reader.chunk >= list.chunks.size()) return;
    const bool lastChunk = reader.chunk + 1 == list.chunks.size();
    const int end = lastChunk ? std::min(list.fill, kNameChunkBytes) : kNameChunkBytes;
    if (reader.position >= end) return;
    // A skip may span chunks: 5 bytes with 2 left in a full chunk take 2 here and 3 from the next
    // on the following pass.
    const int step = std::min(count, end - reader.position);
    reader.position += step;
    count -= step;
  }
}

std::uint8_t NextNameListByte(NameListReader& reader) {
  const NameList& list = *reader.list;
  if (reader.position >= kNameChunkBytes) {
    ++reader.chunk;
    reader.position = 0;
  }
  if (reader.chunk >= list.chunks.size()) return 0;
  // The last chunk holds only `fill` bytes.
  if (reader.chunk + 1 == list.chunks.size() && reader.position >= list.fill) return 0;
  // The position moves only when a byte is delivered, so calls at the end keep returning 0.
  return list.chunks[reader.chunk].data[std::size_t(reader.position++)];
}

}  // namespace shell
