/*
 * Parses the key script into a list of items and plays that list against a clock the caller
 * supplies. The parser gathers waits and charges them to the item that follows, so the timeline
 * deals with due times alone. RunDue carries out due items through callbacks and stops once it has
 * pushed a key; KeyTaken must then report that the key was taken before the script goes on. Both
 * finish by refreshing the cached due times that the front end's polls read.
 */
#include "keyscript.h"

#include <cctype>
#include <cstdlib>

#include "cp866.h"
#include "keys.h"

namespace pc {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Leaves `ms` untouched on failure.
bool ParseSeconds(std::string_view text, std::int64_t& ms) {
  // strtod needs a terminated string, which a view does not promise.
  std::string s(Trim(text));
  if (s.empty()) return false;
  char* end = nullptr;
  double seconds = std::strtod(s.c_str(), &end);
  // Trailing text such as "2s" is refused. The negated comparison also catches NaN, and the upper
  // limit of 366 days keeps the conversion to an integer in range.
  if (*end != '\0' || !(seconds >= 0) || seconds > 86400.0 * 366) return false;
  // Rounds to the nearest millisecond: 1.2346 s becomes 1235.
  ms = std::int64_t(seconds * 1000 + 0.5);
  return true;
}

// Gives one bit per button, so that the front end can add it to the buttons held or clear it from
// them.
bool ParseButton(std::string_view name, std::uint16_t& bit) {
  std::string lower(Trim(name));
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "left")
    bit = 1;
  else if (lower == "right")
    bit = 2;
  else if (lower == "middle")
    bit = 4;
  else
    return false;
  return true;
}

bool ParseCoordinate(std::string_view text, int& value) {
  std::string s(Trim(text));
  // Five digits at most keep stoi from overflowing; 99999 still parses and then fails the range
  // test.
  if (s.empty() || s.size() > 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  value = std::stoi(s);
  return value <= 32767;
}

// Splits at the first comma, so in "1,2,3" the second part is "2,3" and fails the digit test.
// Blanks around either number are allowed.
bool ParsePoint(std::string_view text, int& x, int& y) {
  std::size_t comma = text.find(',');
  return comma != std::string_view::npos && ParseCoordinate(text.substr(0, comma), x) &&
         ParseCoordinate(text.substr(comma + 1), y);
}

}  // namespace

// Stops at the first bad line; `script` then holds the items read before it.
bool ParseKeyScript(std::string_view text, KeyScript& script, std::string& error) {
  script = KeyScript();
  std::int64_t pendingWait = 0;
  int lineNo = 0;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    // The carriage return goes, but other blanks stay in `raw`, because a text item types them.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& what) {
      error = "PC_KEYS line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    ScriptItem item;
    item.line = lineNo;
    if (line.substr(0, 5) == "text:") {
      // Taken from `raw`, not `line`, so blanks at the end are typed too. The search skips any
      // indentation before the keyword.
      std::string_view typed = raw.substr(raw.find("text:") + 5);
      item.kind = ScriptItem::Kind::Text;
      for (std::size_t pos = 0; pos < typed.size();) {
        char32_t ch = cp866::DecodeUtf8(typed, pos);
        int byte = cp866::FromUnicode(ch);
        if (byte < 0 || ch == U'\uFFFD')
          return fail("a character in \"" + std::string(typed) + "\" has no key");
        item.keys.push_back(KeyWordOfChar(std::uint8_t(byte)));
      }
    } else if (line.substr(0, 5) == "wait:") {
      std::int64_t ms = 0;
      if (!ParseSeconds(line.substr(5), ms))
        return fail("\"" + std::string(line) + "\" needs a number of seconds");
      // Consecutive waits add up: wait:1 and wait:0.5 delay the next item by 1500 ms.
      pendingWait += ms;
      continue;
    } else if (line == "snap") {
      item.kind = ScriptItem::Kind::Snap;
    } else if (line.substr(0, 6) == "mouse:") {
      item.kind = ScriptItem::Kind::MouseMove;
      if (!ParsePoint(line.substr(6), item.x, item.y))
        return fail("\"" + std::string(line) + "\" needs two coordinates X,Y from 0 to 32767");
    } else if (line.substr(0, 6) == "press:" || line.substr(0, 8) == "release:" ||
               line.substr(0, 6) == "click:") {
      std::string_view name = line.substr(line.find(':') + 1);
      if (!ParseButton(name, item.button))
        return fail("\"" + std::string(line) + "\" needs a button: left, right or middle");
      // The three keywords differ in their first letter, which is enough to tell them apart.
      bool click = line[0] == 'c';
      item.kind = line[0] == 'r' ? ScriptItem::Kind::MouseRelease : ScriptItem::Kind::MousePress;
      if (click) {
        // The press takes the waits before the click. Clearing them here leaves the release with a
        // wait of 0.
        item.waitMs = pendingWait;
        pendingWait = 0;
        script.items.push_back(item);
        item.kind = ScriptItem::Kind::MouseRelease;  // the button is let go one reaction time later
      }
    } else if (auto word = KeyWordOfName(line)) {
      item.keys.push_back(*word);
    } else {
      return fail("unknown key name \"" + std::string(line) + "\"");
    }
    item.waitMs = pendingWait;
    pendingWait = 0;
    script.items.push_back(std::move(item));
  }
  script.trailingWaitMs = pendingWait;
  error.clear();
  return true;
}

// `now` may lie well past several due times; the loop catches up in script order.
void KeyTimeline::RunDue(std::int64_t now, const std::function<bool(std::uint16_t)>& push,
                         const std::function<void()>& snap,
                         const std::function<void(const ScriptItem&)>& mouse) {
  while (!in_flight_ && next_ < script_.items.size()) {
    std::int64_t due = DueTime();
    if (due > now) break;
    const ScriptItem& item = script_.items[next_];
    if (item.kind != ScriptItem::Kind::Key && item.kind != ScriptItem::Kind::Text) {
      if (item.kind == ScriptItem::Kind::Snap)
        snap();
      else if (mouse)
        mouse(item);
      // Counts from the due time, not from `now`, so a late call does not shift the items after
      // it. With base 0 and two snaps, a call at 250 runs them at 100 and 200.
      base_ = due;
      ++next_;
      continue;
    }
    // A "text:" line with nothing after the colon has no key to wait for, so it just uses up its
    // time.
    if (item.keys.empty()) {
      base_ = due;
      ++next_;
      continue;
    }
    // The item stays current until KeyTaken, which needs it to find the next character.
    push(item.keys[next_char_]);
    in_flight_ = true;
  }
  NoteNextTime();
}

// Does nothing unless a scripted key is in the buffer, so other keys do not move the script.
void KeyTimeline::KeyTaken(std::int64_t now) {
  if (!in_flight_) return;
  in_flight_ = false;
  // The next delay runs from the moment of taking. If the first key of "ab" is taken at 500, 'b'
  // is due at 500; if 'b' is taken at 510, the next item is due at 610 plus its waits.
  base_ = now;
  const ScriptItem& item = script_.items[next_];
  if (++next_char_ >= item.keys.size()) {
    next_char_ = 0;
    ++next_;
  }
  NoteNextTime();
}

}  // namespace pc
