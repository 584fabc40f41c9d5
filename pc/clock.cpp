#include "clock.h"

#include <sys/time.h>

#include <ctime>

namespace pc {

std::int64_t Clock::HostNowMs() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::time_t t = tv.tv_sec;
  std::tm local{};
  localtime_r(&t, &local);
  return (std::int64_t(tv.tv_sec) + local.tm_gmtoff) * 1000 + tv.tv_usec / 1000;
}

CivilTime Clock::NowAnew(std::int64_t ms) const {
  std::int64_t second = ms / 1000;
  // The calendar changes once a second; programs that wait ask many times.
  if (!calendar_known_ || second != calendar_second_) {
    std::time_t t = std::time_t(second);
    std::tm tm{};
    gmtime_r(&t, &tm);
    calendar_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                 tm.tm_hour,        tm.tm_min,     tm.tm_sec,  0};
    calendar_second_ = second;
    calendar_second_ms_ = second * 1000;
    calendar_known_ = true;
  }
  calendar_.hundredths = int(ms % 1000 / 10);
  return calendar_;
}

TimeOfDay Clock::TimeOfDayAnew(std::int64_t ms) const {
  const CivilTime t = NowAt(ms);
  time_of_day_ = {std::uint8_t(t.hour), std::uint8_t(t.minute), std::uint8_t(t.second),
                  std::uint8_t(t.hundredths)};
  // Kept for the rest of the second (before 1970 worked out at every call).
  time_of_day_second_ms_ = ms >= 0 ? ms - ms % 1000 : kNoSecond;
  return time_of_day_;
}

}  // namespace pc
