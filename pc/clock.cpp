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

CivilTime Clock::Now() const {
  std::int64_t ms = NowMs();
  if (calendar_known_ && ms == calendar_ms_) return calendar_;
  // Within the second last asked for only the hundredths change.
  const std::int64_t intoSecond = ms - calendar_second_ * 1000;
  if (calendar_known_ && intoSecond >= 0 && intoSecond < 1000) {
    calendar_.hundredths = int(intoSecond / 10);
    calendar_ms_ = ms;
    return calendar_;
  }
  std::int64_t second = ms / 1000;
  // The calendar changes once a second; programs that wait ask many times.
  if (!calendar_known_ || second != calendar_second_) {
    std::time_t t = std::time_t(second);
    std::tm tm{};
    gmtime_r(&t, &tm);
    calendar_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                 tm.tm_hour,        tm.tm_min,     tm.tm_sec,  0};
    calendar_second_ = second;
    calendar_known_ = true;
  }
  calendar_.hundredths = int(ms % 1000 / 10);
  calendar_ms_ = ms;
  return calendar_;
}

}  // namespace pc
