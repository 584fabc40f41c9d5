/*
 * Edits, searches, reads and writes fixed 80-character lines. Functions that copy or move text
 * clamp the stored length through TextLength first, and the two that take a signed count turn it
 * into a clipped 1-based range through SpanOf. Operations that replace or shorten a line put
 * blanks back after its length, which is what lets LineLength recover a length by scanning the
 * whole buffer. File reading leaves a Ctrl-Z in the stream, so end of file is reported again on
 * the next call.
 */
#include "line_string.h"

#include <algorithm>

namespace shell {

namespace {

constexpr int kCtrlZ = 0x1A;

// The 1-based positions [from, to] that `count` characters at `position`
// cover (a negative count: the characters before the position), cut to 1..length.
struct Span {
  int from;
  int to;
  int size() const { return to >= from ? to - from + 1 : 0; }
};

// The sums are done in long long so that a large count cannot overflow. With position 5, count -3
// and length 3 the range 2..4 is cut to 2..3. An empty range becomes {1, 0}, whose size is 0 and
// whose from - 1 is still a valid offset.
Span SpanOf(int position, int count, int length) {
  long long from = position;
  long long to = position;
  if (count >= 0) {
    to = static_cast<long long>(position) + count - 1;
  } else {
    from = static_cast<long long>(position) + count;
    to = static_cast<long long>(position) - 1;
  }
  from = std::max<long long>(from, 1);
  to = std::min<long long>(to, length);
  if (to < from) return {1, 0};
  return {static_cast<int>(from), static_cast<int>(to)};
}

// The length is a plain 16-bit field that callers can set to more than 80; this limit keeps
// indexing inside the buffer.
int TextLength(const LineString& line) { return std::min<int>(line.length, kLineWidth); }

}  // namespace

LineString MakeLineString(std::string_view text) {
  LineString line;
  const auto count = std::min<std::size_t>(text.size(), kLineWidth);
  std::copy_n(text.begin(), count, line.text.begin());
  line.length = static_cast<std::uint16_t>(count);
  return line;
}

std::string_view LineView(const LineString& line) {
  return std::string_view(line.text.data(), TextLength(line));
}

void LineLength(LineString& line) {
  int last = kLineWidth;
  while (last > 0 && line.text[last - 1] == ' ') --last;
  line.length = static_cast<std::uint16_t>(last);
}

std::uint16_t GetLineLength(const LineString& line) { return line.length; }

void ClearLine(LineString& line) {
  line.text = BlankText80();
  line.length = 0;
}

void AppendLine(LineString& a, const LineString& b) {
  const LineString tail = b;  // a and b may be the same line
  const int start = TextLength(a);
  // Only the free columns are filled: 75 characters plus 10 take 5, and a full line takes none.
  const int count = std::min(TextLength(tail), kLineWidth - start);
  std::copy_n(tail.text.begin(), count, a.text.begin() + start);
  a.length = static_cast<std::uint16_t>(start + count);
}

int FindInLine(const LineString& text, const LineString& pattern, int start) {
  const int textLength = TextLength(text);
  const int patternLength = TextLength(pattern);
  if (patternLength == 0) return 0;
  // The bound also covers a pattern longer than the text, as the loop then never starts. For
  // length 5 and a pattern of 2, the last position tried is 4.
  for (int position = std::max(start, 1); position + patternLength - 1 <= textLength; ++position) {
    if (std::equal(pattern.text.begin(), pattern.text.begin() + patternLength,
                   text.text.begin() + position - 1)) {
      return position;
    }
  }
  return 0;
}

int ReadLine(std::FILE* file, LineString& line) {
  ClearLine(line);
  int count = 0;
  int ch = std::fgetc(file);
  if (ch == EOF || ch == kCtrlZ) {
    if (ch == kCtrlZ) std::ungetc(ch, file);  // every further read is at the end too
    return std::ferror(file) ? kLineFileError : kLineEndOfFile;
  }
  while (ch != EOF && ch != kCtrlZ && ch != '\n' && ch != '\r') {
    // Characters past column 80 are still consumed, so the next call starts at the next file line
    // and not in the middle of this one.
    if (count < kLineWidth) line.text[count++] = static_cast<char>(ch);
    ch = std::fgetc(file);
  }
  if (ch == '\r') {
    const int next = std::fgetc(file);
    // A lone CR ends a line too, so the character after it belongs to the next line and goes back.
    if (next != '\n' && next != EOF) std::ungetc(next, file);
  } else if (ch == kCtrlZ) {
    std::ungetc(ch, file);
  }
  line.length = static_cast<std::uint16_t>(count);
  return std::ferror(file) ? kLineFileError : kLineOk;
}

int WriteLine(std::FILE* file, const LineString& line) {
  const std::string_view text = LineView(line);
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) return kLineFileError;
  if (std::fputs("\r\n", file) == EOF) return kLineFileError;
  return kLineOk;
}

void CopyLine(LineString& out, const LineString& text, int position, int count) {
  const Span span = SpanOf(position, count, TextLength(text));
  // Building the result apart lets out and text be the same line.
  LineString result;
  std::copy_n(text.text.begin() + span.from - 1, span.size(), result.text.begin());
  result.length = static_cast<std::uint16_t>(span.size());
  out = result;
}

void DeleteFromLine(LineString& text, int position, int count) {
  const Span span = SpanOf(position, count, TextLength(text));
  if (span.size() == 0) return;
  auto first = text.text.begin() + span.from - 1;
  auto rest = text.text.begin() + span.to;
  // The forward copy is valid on overlap because the target lies before the source. Deleting 2 at
  // position 2 of "ABCDE" moves "DE" down to give "ADE".
  auto end = std::copy(rest, text.text.end(), first);
  std::fill(end, text.text.end(), ' ');
  text.length = static_cast<std::uint16_t>(TextLength(text) - span.size());
}

void InsertIntoLine(LineString& text, const LineString& addition, int position) {
  const LineString inserted = addition;  // text and addition may be the same line
  const int length = TextLength(text);
  const int additionLength = TextLength(inserted);
  // Position length + 1 is allowed and appends.
  if (additionLength == 0 || position < 1 || position > length + 1) return;
  Text80 result = BlankText80();
  int out = 0;
  auto put = [&](char ch) {
    if (out < kLineWidth) result[out++] = ch;
  };
  for (int i = 0; i < position - 1; ++i) put(text.text[i]);
  for (int i = 0; i < additionLength; ++i) put(inserted.text[i]);
  for (int i = position - 1; i < length; ++i) put(text.text[i]);
  text.text = result;
  text.length = static_cast<std::uint16_t>(out);
}

}  // namespace shell
