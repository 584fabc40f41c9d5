// The headless key script and its timeline on the virtual clock.
//
// Script: one item a line. A key name (see KeyWordOfName), "text:" followed
// by text typed key by key (everything after the colon, blanks included),
// "wait:N" (N seconds, decimals allowed, before the next item), "snap",
// "mouse:X,Y" (the pointer moves to driver coordinates X, Y), "press:B",
// "release:B" and "click:B" (B is left, right or middle; a click is a press
// and, as the next item, the release).
// Blank lines and lines starting with '#' are ignored.
//
// Timeline: an item happens when the clock reaches the time the previous
// item was taken plus 100 ms reaction time plus the waits before it; the
// characters of one text item follow each other as soon as the program has
// taken the previous one. At most one scripted key is in the buffer at a time.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct ScriptItem {
  enum class Kind { Key, Text, Snap, MouseMove, MousePress, MouseRelease };
  Kind kind = Kind::Key;
  int x = 0, y = 0;                 // MouseMove
  std::uint16_t button = 0;         // MousePress, MouseRelease: its button bit
  std::vector<std::uint16_t> keys;  // one for Key, one per character for Text
  std::int64_t waitMs = 0;          // waits written before the item
  int line = 0;
};

struct KeyScript {
  std::vector<ScriptItem> items;
  std::int64_t trailingWaitMs = 0;  // waits after the last item
};

constexpr std::int64_t kReactionMs = 100;
// Once the script has run out, this much more polling ends the program.
constexpr std::int64_t kRunOutPollingMs = 1000;

// False, with `error` naming the line and what is wrong, when a line is not
// an item.
bool ParseKeyScript(std::string_view text, KeyScript& script, std::string& error);

class KeyTimeline {
 public:
  KeyTimeline() = default;
  KeyTimeline(KeyScript script, std::int64_t startMs) : script_(std::move(script)), base_(startMs) { NoteNextTime(); }

  // Carries out every item whose time is not after `now`: a key goes to
  // `push` (then the timeline waits until it is taken), a snap to `snap`,
  // a mouse item to `mouse` (the timeline goes on at once, as after a snap).
  void RunDue(std::int64_t now, const std::function<bool(std::uint16_t)>& push,
              const std::function<void()>& snap, const std::function<void(const ScriptItem&)>& mouse = {});
  // The time of the next item, when one can still happen before a key is taken.
  std::optional<std::int64_t> NextTime() const {
    if (in_flight_ || run_out_) return std::nullopt;
    return next_due_;
  }
  // Whether an item's time has come by `now`.
  bool Due(std::int64_t now) const { return next_due_ <= now; }
  // The program took a key out of the buffer at `now`.
  void KeyTaken(std::int64_t now);

  // Every item has been taken; from runOutTime() on, nothing more comes.
  bool RunOut() const { return run_out_; }
  std::int64_t runOutTime() const { return base_ + script_.trailingWaitMs; }
  // A poll before this time has no item to carry out and does not end the
  // polling after the script ran out (its last millisecond): the front end's
  // quick test for the polls between two items.
  std::int64_t quietUntil() const { return quiet_until_; }

 private:
  std::int64_t DueTime() const {
    const ScriptItem& item = script_.items[next_];
    if (item.kind == ScriptItem::Kind::Text && next_char_ > 0) return base_;
    return base_ + kReactionMs + item.waitMs;
  }

  // next_due_ kept for the polls, which ask for it over and over.
  void NoteNextTime() {
    run_out_ = !in_flight_ && next_ >= script_.items.size();
    next_due_ = in_flight_ || run_out_ ? kNothingDue : DueTime();
    quiet_until_ = run_out_ ? runOutTime() + kRunOutPollingMs - 1 : next_due_;
  }
  static constexpr std::int64_t kNothingDue = INT64_MAX;

  KeyScript script_;
  std::size_t next_ = 0;       // the next item
  std::size_t next_char_ = 0;  // the next character of a text item
  bool in_flight_ = false;     // a scripted key waits in the buffer
  std::int64_t base_ = 0;      // when the previous item was taken
  std::int64_t next_due_ = kNothingDue;  // what NextTime gives
  bool run_out_ = true;                  // what RunOut gives
  std::int64_t quiet_until_ = kNothingDue;  // what quietUntil gives
};

}  // namespace pc
