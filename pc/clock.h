// The one clock of the stand-in PC. In normal runs it reads the host's local
// time; in headless runs it is virtual and moves only when told to (the
// program waits: a key poll that finds nothing, a blocking read, a pause).
#pragma once

#include <climits>
#include <cstdint>

namespace pc {

struct CivilTime {
  int year, month, day, weekday;  // weekday 0 = Sunday
  int hour, minute, second, hundredths;
};

// The time of day of a CivilTime, each part in a byte as DOS gives it.
struct TimeOfDay {
  std::uint8_t hour, minute, second, hundredths;
};

class Clock {
 public:
  void UseHostTime() { virtual_ = false; }
  void UseVirtualTime(std::int64_t startMs) {
    virtual_ = true;
    now_ = startMs;
  }
  bool isVirtual() const { return virtual_; }

  // Milliseconds of local civil time since 1970-01-01 00:00.
  std::int64_t NowMs() const { return virtual_ ? now_ : HostNowMs(); }
  // Moves a virtual clock on; a host clock cannot be moved.
  void Advance(std::int64_t ms) {
    if (virtual_ && ms > 0) now_ += ms;
  }
  void AdvanceTo(std::int64_t ms) {
    if (virtual_ && ms > now_) now_ = ms;
  }

  CivilTime Now() const { return NowAt(NowMs()); }
  // Now's time of day. Programs that wait on the clock ask at every key
  // poll, so the hours to seconds are worked out once a second.
  TimeOfDay TimeOfDayNow() const {
    const std::int64_t ms = NowMs();
    const std::uint64_t intoSecond = std::uint64_t(ms) - std::uint64_t(time_of_day_second_ms_);
    if (intoSecond >= 1000) return TimeOfDayAnew(ms);
    TimeOfDay t = time_of_day_;
    t.hundredths = std::uint8_t(intoSecond / 10);
    return t;
  }

  // Timer ticks since midnight (1193180 / 65536 per second) and the day number.
  std::uint32_t TicksSinceMidnight() const { return TicksAt(NowMs()); }
  std::int64_t DayNumber() const { return DayAt(NowMs()); }
  // The same at a time of NowMs.
  static std::uint32_t TicksAt(std::int64_t ms) {
    return std::uint32_t(ms % kMsPerDay * 1193180 / 65536 / 1000);
  }
  static std::int64_t DayAt(std::int64_t ms) { return ms / kMsPerDay; }
  static constexpr std::int64_t kMsPerDay = 86400000;

 private:
  static std::int64_t HostNowMs();
  CivilTime NowAt(std::int64_t ms) const {
    // Within the second last asked for only the hundredths change.
    const std::int64_t intoSecond = ms - calendar_second_ms_;
    if (calendar_known_ && intoSecond >= 0 && intoSecond < 1000) {
      calendar_.hundredths = int(intoSecond / 10);
      return calendar_;
    }
    return NowAnew(ms);
  }
  CivilTime NowAnew(std::int64_t ms) const;  // the calendar worked out for `ms`
  [[gnu::noinline]] TimeOfDay TimeOfDayAnew(std::int64_t ms) const;  // apart: kept out of the polls

  bool virtual_ = false;
  std::int64_t now_ = 0;
  // The calendar of the second last asked for.
  mutable bool calendar_known_ = false;
  mutable std::int64_t calendar_second_ = 0;
  mutable std::int64_t calendar_second_ms_ = 0;  // its first millisecond
  mutable CivilTime calendar_{};
  // The time of day last worked out and the first millisecond of its second
  // (kNoSecond: none that a clock reaches).
  static constexpr std::int64_t kNoSecond = INT64_MIN;
  mutable TimeOfDay time_of_day_{};
  mutable std::int64_t time_of_day_second_ms_ = kNoSecond;
};

}  // namespace pc
