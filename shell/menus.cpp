// Menus and multiple-choice answers.
#include "menus.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "field_editor.h"
#include "frame_markers.h"
#include "record_lists.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"
#include "toolkit/mouse.h"

namespace shell {

namespace {

using toolkit::LogicalKeyCode;

// The first three token characters (kind, number, third) come before a
// field's content; the content ends before the closing marker character.
constexpr int kTokenHead = 3;

// A typed character no alternative has, or no key at all.
constexpr int kNoKey = -1;

Marker* FindField(CourseSlot& slot, std::uint8_t kind, std::uint8_t number) {
  Marker* marker = nullptr;
  int position = 0;
  return FindMarker(slot, kind, number, marker, position) ? marker : nullptr;
}

int ContentLength(const Marker& field) { return std::max(0, field.length - kTokenHead); }
// 0-based text-plane index of a field's first content cell.
int ContentIndex(const Marker& field) { return field.row * kFrameColumns + field.column + 1 + kTokenHead; }

// The field's content: the text-plane cells between its token head and its
// closing marker character.
std::string FieldContent(const CourseSlot& slot, const Marker& field) {
  std::string content;
  if (!slot.textPlane) return content;
  for (int k = 0; k < ContentLength(field) && ContentIndex(field) + k < kPlaneCells; ++k)
    content += char((*slot.textPlane)[std::size_t(ContentIndex(field) + k)]);
  return content;
}

// The output fields of the existing options in marker order (each option
// shown at the first 'O' field of its number).
std::vector<Marker*> OptionPlaces(CourseSlot& slot) {
  std::vector<Marker*> places;
  for (Marker& m : slot.markers) {
    if (m.row < 0 || m.kind != 'O' || FindField(slot, 'O', m.number) != &m) continue;
    if (FindField(slot, 's', m.number)) places.push_back(&m);
  }
  return places;
}

struct Colours {
  std::uint8_t foreground = 7, background = 0;
};

void Apply(const Colours& c) {
  toolkit::ConsoleSetForeground(c.foreground);
  toolkit::ConsoleSetBackground(c.background);
}

Colours NormalColours(const CourseSlot& slot) {
  return Colours{std::uint8_t(slot.header.colour() & 0x0F), std::uint8_t(slot.header.colour() >> 4)};
}

Colours HighlightColours(const CourseSlot& slot) {
  const Colours normal = NormalColours(slot);
  if (slot.adapterClass == 0) return Colours{normal.background, normal.foreground};
  return Colours{0, 3};
}

void WriteChars(std::string_view text) {
  for (char c : text) toolkit::ConsolePutChar(std::uint8_t(c));
}

// The movement keys of the choice, the two places that would step through
// a menu's alternatives (no key), Enter and Esc.
enum ChoiceKeyPlace {
  kRightKey,
  kLeftKey,
  kUpKey,
  kDownKey,
  kHomeKey,
  kEndKey,
  kNextKey,
  kPreviousKey,
  kEnterKey,
  kEscKey
};
using ChoiceKeys = std::array<int, 10>;
constexpr ChoiceKeys kChoiceKeys = {toolkit::kKeyRight, toolkit::kKeyLeft, toolkit::kKeyUp, toolkit::kKeyDown,
                                    toolkit::kKeyHome,  toolkit::kKeyEnd,  kNoKey,          kNoKey,
                                    toolkit::kKeyEnter, toolkit::kKeyEsc};

bool IsMovementKey(const ChoiceKeys& keys, int key) {
  return key != kNoKey &&
         std::find(keys.begin(), keys.begin() + kEndKey + 1, key) != keys.begin() + kEndKey + 1;
}

// Mouse movements and buttons as keys: left, right, up, down, no diagonals,
// left button Enter, right button Esc, middle button F2.
constexpr MouseKeyTable kMenuMouseKeys = {
    toolkit::kKeyLeft,  toolkit::kKeyRight, toolkit::kKeyUp, toolkit::kKeyDown, 0, 0, 0, 0,
    toolkit::kKeyEnter, toolkit::kKeyEsc,   toolkit::kKeyF2};
static_assert(sizeof kMenuMouseKeys == sizeof(MouseKeyTable));

// One alternative of an option's menu.
struct ChoiceItem {
  std::uint16_t index = 0;  // from 1
  std::string text;         // the characters before its '&'
  std::array<std::uint8_t, 8> hot{};
  bool candidate = false;
};

// What one choice keeps between its steps.
struct Choice {
  CourseSlot& slot;
  // The output field whose third character 'R' asked for shuffling: the
  // 'R' is not read as its label.
  const Marker* shuffleField = nullptr;
};

// The column offset of a field's third token character.
int Label(const Choice& choice, const Marker& field) {
  if (&field == choice.shuffleField) return 0;
  const std::uint8_t c = field.third;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 0;
}

// Option N's first alternative, up to its first '&', at its output field.
void ShowOption(CourseSlot& slot, std::uint8_t number) {
  PrintBetweenMarkers(slot, number, 0, 0, 's', number, 1);
}

}  // namespace

std::vector<ChoiceItemText> ParseMenu(std::string_view menuText, int& widest) {
  std::vector<ChoiceItemText> items;
  widest = 0;
  std::string text(menuText.substr(0, std::min<std::size_t>(menuText.size(), 80)));
  std::size_t last = text.find_last_not_of(' ');
  if (last == std::string::npos) return items;  // a blank menu has no items
  text.resize(last + 1);
  std::size_t at = 0;
  for (;;) {
    ChoiceItemText item;
    std::size_t end = text.find('$', at);
    std::string alternative = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::size_t amp = alternative.find('&');
    item.text = alternative.substr(0, amp);
    if (amp != std::string::npos) item.hot = alternative.substr(amp + 1, 8);
    widest = std::max(widest, int(item.text.size()));
    items.push_back(item);
    if (end == std::string::npos || end + 1 >= text.size()) break;
    at = end + 1;
  }
  return items;
}

namespace {

// The alternative selector of one option field 's' N.
class MenuLoop {
 public:
  MenuLoop(Choice& choice, std::uint8_t number, const ChoiceKeys& keys, int row, int column)
      : choice_(choice), number_(number), keys_(keys), row_(row), column_(column) {}

  // Runs until a key it does not handle, or a chosen alternative; the key
  // that ended it, or kNoKey when the field is missing.
  int Run(std::uint16_t& selection) {
    toolkit::MouseSetRatio(1000, 500);
    ResetMousePoint();
    Marker* field = FindField(choice_.slot, 's', number_);
    if (!field) return kNoKey;
    int widest = 0;
    for (const ChoiceItemText& t : ParseMenu(FieldContent(choice_.slot, *field), widest)) {
      ChoiceItem item;
      item.index = std::uint16_t(items_.size() + 1);
      item.text = t.text;
      for (std::size_t k = 0; k < t.hot.size() && k < item.hot.size(); ++k)
        item.hot[k] = std::uint8_t(t.hot[k]);
      items_.push_back(item);
    }
    widest_ = widest;
    selection_ = field->selection;
    if (selection_ > items_.size()) selection_ = std::uint16_t(items_.size());
    if (selection_ > 0) ShowChoiceItem(selection_);
    shownFirst_ = selection_;
    const int key = Loop();
    Apply(NormalColours(choice_.slot));
    if (selection_ > 0) ShowChoiceItem(selection_);
    field->selection = selection_;
    selection = selection_;
    return key;
  }

  // Whether the student chose another alternative than the one shown first.
  bool Changed() const { return selection_ != shownFirst_; }

 private:
  int WaitKey() {
    for (;;) {
      LogicalKeyCode code = 0;
      if (toolkit::PollLogicalKey(code)) return code;
      std::uint16_t mouseKey = 0;
      if (MouseToKey(mouseKey, kMenuMouseKeys) != 0) return mouseKey;
    }
  }

  int Loop() {
    for (;;) {
      const int key = WaitKey();
      if (key == keys_[kNextKey] || key == keys_[kPreviousKey]) {
        Step(key == keys_[kNextKey]);
        continue;
      }
      if (toolkit::IsPrintableKey(std::uint16_t(key))) {
        if (Typed(std::uint8_t(key))) return key;
        continue;
      }
      // Nothing chosen among alternatives: a key that cannot be used. A blank
      // option has none to choose, and lets every key through.
      if (selection_ < 1 && !items_.empty()) {
        toolkit::Beep();
        continue;
      }
      return key;
    }
  }

  void Step(bool forward) {
    if (items_.empty()) return;
    const int count = int(items_.size());
    int s = selection_ < 1 ? (count == 1 ? count : 1) : selection_;
    s = forward ? (s % count) + 1 : (s == 1 ? count : s - 1);
    EraseTyped();
    selection_ = std::uint16_t(s);
    ShowChoiceItem(selection_);
  }

  // A typed character; true when it chose an alternative.
  bool Typed(std::uint8_t c) {
    if (typed_ == 0) {
      before_ = selection_;
      for (ChoiceItem& item : items_) item.candidate = true;
    }
    toolkit::ConsoleGotoRowCol(row_, column_ + typed_);
    toolkit::ConsolePutChar(c);
    ++typed_;
    const std::size_t k = std::size_t(typed_ - 1);
    int left = 0;
    const ChoiceItem* first = nullptr;
    for (ChoiceItem& item : items_) {
      item.candidate = item.candidate && k < item.text.size() && std::uint8_t(item.text[k]) == c;
      if (!item.candidate) continue;
      ++left;
      if (!first) first = &item;
    }
    if (typed_ == 1 && left == 0) {
      for (const ChoiceItem& item : items_) {
        if (std::find(item.hot.begin(), item.hot.end(), c) != item.hot.end()) return Choose(item.index);
      }
    }
    if (left == 0) {
      EraseTyped();
      selection_ = before_;
      if (selection_ > 0) ShowChoiceItem(selection_);
      return false;
    }
    selection_ = first->index;
    if (left == 1) return Choose(first->index);
    return false;
  }

  bool Choose(std::uint16_t index) {
    EraseTyped();
    selection_ = index;
    ShowChoiceItem(selection_);
    return true;
  }

  void EraseTyped() {
    toolkit::ConsoleGotoRowCol(row_, column_);
    for (int k = 0; k < typed_; ++k) toolkit::ConsolePutChar(' ');
    toolkit::ConsoleGotoRowCol(row_, column_);
    typed_ = 0;
  }

  // Blanks over the widest alternative, the alternative, the cursor back
  // at the field's start.
  void ShowChoiceItem(std::uint16_t index) {
    toolkit::ConsoleGotoRowCol(row_, column_);
    for (int k = 0; k < std::min(widest_, kFrameColumns - column_); ++k) toolkit::ConsolePutChar(' ');
    toolkit::ConsoleGotoRowCol(row_, column_);
    const std::string& text = items_[std::size_t(index - 1)].text;
    WriteChars(std::string_view(text).substr(0, std::size_t(std::max(0, kFrameColumns - column_))));
    toolkit::ConsoleGotoRowCol(row_, column_);
  }

  Choice& choice_;
  std::uint8_t number_;
  const ChoiceKeys& keys_;
  int row_, column_;
  std::vector<ChoiceItem> items_;
  int widest_ = 0;
  std::uint16_t selection_ = 0, before_ = 0, shownFirst_ = 0;
  int typed_ = 0;
};

// Puts the cursor into the output field and runs the alternative selector
// of the option's field 's' N there; `changed` tells that another
// alternative was chosen.
int EditOptionMenu(Choice& choice, const ChoiceKeys& keys, std::uint16_t& selection, std::uint8_t number,
                   int row, int column, bool& changed) {
  MenuLoop loop(choice, number, keys, row, column);
  const int key = loop.Run(selection);
  changed = loop.Changed();
  return key;
}

// The nearest item above (up) or below among `places`; with none there,
// the lowest (up) or highest item in the nearest column.
int NearestVertical(const std::vector<Marker*>& places, int current, bool up) {
  const Marker& from = *places[std::size_t(current)];
  int best = -1, bestDistance = 104;
  for (int i = 0; i < int(places.size()); ++i) {
    const Marker& m = *places[std::size_t(i)];
    if (up ? m.row >= from.row : m.row <= from.row) continue;
    const int distance = std::abs(m.row - from.row) + std::abs(m.column - from.column);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  if (best >= 0) return best;
  int bestRow = 0, bestColumn = 80;
  best = current;
  for (int i = 0; i < int(places.size()); ++i) {
    const Marker& m = *places[std::size_t(i)];
    const int rowDistance = up ? m.row - from.row : from.row - m.row;
    const int columnDistance = std::abs(m.column - from.column);
    if (rowDistance < bestRow) continue;
    bestRow = rowDistance;
    if (columnDistance <= bestColumn) {
      bestColumn = columnDistance;
      best = i;
    }
  }
  return best;
}

int Move(const ChoiceKeys& keys, int key, const std::vector<Marker*>& places, int current) {
  const int last = int(places.size()) - 1;
  if (key == keys[kRightKey]) return current == last ? 0 : current + 1;
  if (key == keys[kLeftKey]) return current == 0 ? last : current - 1;
  if (key == keys[kUpKey]) return NearestVertical(places, current, true);
  if (key == keys[kDownKey]) return NearestVertical(places, current, false);
  if (key == keys[kHomeKey]) return 0;
  if (key == keys[kEndKey]) return last;
  return current;
}

// The highlight loop over the options; the key that ended it (kNoKey when
// nothing could be shown). `option` is the current option's number.
int ChooseOption(Choice& choice, const ChoiceKeys& keys, std::uint8_t& option) {
  CourseSlot& slot = choice.slot;
  const std::vector<Marker*> places = OptionPlaces(slot);
  if (places.empty()) return kNoKey;
  int current = 0;
  for (int i = 0; i < int(places.size()); ++i)
    if (places[std::size_t(i)]->number == option) current = i;
  int key = kNoKey;
  for (;;) {
    Marker& place = *places[std::size_t(current)];
    option = place.number;
    Marker* source = FindField(slot, 's', option);
    if (!source) return kNoKey;
    const int row = place.row, column = std::min(place.column + Label(choice, place), kFrameColumns - 1);
    Apply(HighlightColours(slot));
    toolkit::ConsoleGotoRowCol(row, column);
    if (place.length > 1) {
      const std::string own = FieldContent(slot, place);
      WriteChars(std::string_view(own).substr(0, std::size_t(std::max(0, kFrameColumns - column))));
      toolkit::ConsoleGotoRowCol(row, column);
    }
    std::uint16_t selection = source->selection;
    bool changed = false;
    key = EditOptionMenu(choice, keys, selection, option, row, column, changed);
    if (changed) return key;
    const int next = Move(keys, key, places, current);
    Apply(NormalColours(slot));
    ShowOption(slot, option);
    current = next;
    option = places[std::size_t(current)]->number;
    if (!IsMovementKey(keys, key)) break;
  }
  toolkit::ConsoleGotoRowCol(places[std::size_t(current)]->row, places[std::size_t(current)]->column);
  return key;
}

}  // namespace

void ShuffleOptions(CourseSlot& slot, std::uint16_t& seed) {
  std::vector<Marker*> places = OptionPlaces(slot);
  std::vector<std::uint8_t> remaining;
  for (const Marker* m : places) remaining.push_back(m->number);
  std::vector<std::uint8_t> order;
  while (!remaining.empty()) {
    const int k = Random(seed, std::int16_t(remaining.size()));
    const std::size_t at = std::size_t(std::clamp(k, 1, int(remaining.size())) - 1);
    order.push_back(remaining[at]);
    remaining.erase(remaining.begin() + long(at));
  }
  for (std::size_t i = 0; i < places.size(); ++i) places[i]->number = order[i];
}

void ChoiceAnswer(CourseSlot& slot, Text80& answer, std::uint16_t& seed) {
  if (!slot.fieldControl) slot.fieldControl = std::make_shared<FieldControl>();
  FieldControl& control = *slot.fieldControl;
  Choice choice{slot};
  if (Marker* first = FindField(slot, 'O', '1'); first && first->third == 'R') {
    choice.shuffleField = first;
    ShuffleOptions(slot, seed);
  }
  for (const Marker* place : OptionPlaces(slot)) ShowOption(slot, place->number);

  std::uint8_t option = '1';
  for (;;) {
    const int key = ChooseOption(choice, kChoiceKeys, option);
    if (key == toolkit::kKeyEnter) {
      const Marker* source = FindField(slot, 's', option);
      const std::string content = source ? FieldContent(slot, *source) : std::string();
      std::copy_n(content.begin(), std::min<std::size_t>(content.size(), answer.size()), answer.begin());
      control.exitKey = std::int16_t(toolkit::kKeyEnter);
      int length = int(answer.size());
      while (length > 0 && answer[std::size_t(length - 1)] == ' ') --length;
      control.length = std::int16_t(length);
      return;
    }
    if (key != kNoKey &&
        (toolkit::IsPrintableKey(std::uint16_t(key)) || key == toolkit::kKeyF4 || key == toolkit::kKeyF5)) {
      continue;
    }
    control.exitKey = std::int16_t(key);
    return;
  }
}

}  // namespace shell
