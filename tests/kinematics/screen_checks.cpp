/*
 * Replays the captured output from its first byte into a fresh screen model, cut at a chosen
 * point, so calls share no state. Searches run on the raw CP866 bytes, so a text interrupted by
 * escape sequences is not found.
 */
#include "screen_checks.h"

#include <gtest/gtest.h>

#include "cp866.h"

namespace kintest {

tests::AnsiScreen ScreenBeforeEnd(const ProgramRun& run) {
  std::string_view out = run.screen;
  // The last match is the cut, so an earlier identical clear is still replayed.
  std::size_t end = out.rfind(kEndOfRun);
  tests::AnsiScreen screen;
  screen.FeedCp866(end == std::string_view::npos ? out : out.substr(0, end));
  return screen;
}

tests::AnsiScreen ScreenAfter(const ProgramRun& run, std::string_view marker, int occurrence) {
  std::string bytes = cp866::Text(marker);
  std::size_t at = run.screen.find(bytes);
  while (at != std::string::npos && occurrence-- > 0) at = run.screen.find(bytes, at + 1);
  tests::AnsiScreen screen;
  // With occurrence 1 the cut follows the second match; too few matches fail the test but still
  // return an unfed screen.
  EXPECT_NE(at, std::string::npos) << "never shown: " << marker;
  if (at != std::string::npos) screen.FeedCp866(run.screen.substr(0, at + bytes.size()));
  return screen;
}

tests::AnsiScreen FinalScreen(const ProgramRun& run) {
  tests::AnsiScreen screen;
  screen.FeedCp866(run.screen);
  return screen;
}

void ExpectShown(const tests::AnsiScreen& screen, const std::vector<ShownText>& texts,
                 const std::string& where) {
  for (const ShownText& t : texts) {
    // Counted in CP866, one byte per character; Cyrillic letters take two in UTF-8.
    int length = static_cast<int>(cp866::Text(t.text).size());
    EXPECT_EQ(screen.Text(t.row, t.col, length), t.text)
        << where << " at (" << t.row << ", " << t.col << ")\n"
        << screen.Dump();
  }
}

int TimesShown(const ProgramRun& run, std::string_view utf8) {
  std::string bytes = cp866::Text(utf8);
  int count = 0;
  // Advancing one byte counts overlaps: "aaa" holds "aa" twice.
  for (std::size_t at = run.screen.find(bytes); at != std::string::npos; at = run.screen.find(bytes, at + 1))
    ++count;
  return count;
}

}  // namespace kintest
