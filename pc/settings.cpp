/*
 * Builds the Settings from environment variables, treating an unset variable and an empty one
 * alike. SettingsFromEnvironment reads them one by one and carries on after a bad value, so the
 * caller must look at `error` before using the result. ParseClockSetting does its calendar
 * arithmetic in UTC, which keeps the host's time zone out of the PC's clock.
 */
#include "settings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pc {

namespace {

// A std::string must not be built from a null pointer, hence the test.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Serves only as the example in the error message; the default in force is Settings::clockStart,
// so change both together.
constexpr const char* kDefaultClock = "2026-01-15T10:00:00";

}  // namespace

bool ParseClockSetting(const std::string& text, std::int64_t& ms) {
  int y, mo, d, h, mi, s;
  char tail;
  // The final %c catches trailing text: "2026-01-15T10:00:00Z" converts seven items, not six, and
  // is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  // The negative tests are needed because %2d accepts a sign.
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 ||
      mi < 0 || s < 0)
    return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm normalises impossible dates: 30 February 2026 becomes 2 March, which the comparison
  // below notices.
  std::time_t t = timegm(&tm);
  std::tm back{};
  gmtime_r(&t, &back);
  if (back.tm_mday != d || back.tm_mon != mo - 1) return false;  // 2026-02-30 and the like
  // Written only on success, so a refused text leaves the caller's default standing.
  ms = std::int64_t(t) * 1000;
  return true;
}

Settings SettingsFromEnvironment(std::string& error) {
  Settings s;
  error.clear();
  // Keeps the first complaint only; later ones are dropped.
  auto fail = [&](const std::string& what) {
    if (error.empty()) error = what;
  };

  std::string frontend = Env("PC_FRONTEND");
  if (frontend.empty()) {
    s.frontend = isatty(STDOUT_FILENO) ? FrontendKind::Terminal : FrontendKind::Headless;
  } else if (frontend == "headless") {
    s.frontend = FrontendKind::Headless;
  } else if (frontend == "terminal") {
    s.frontend = FrontendKind::Terminal;
  } else if (frontend == "window") {
    s.frontend = FrontendKind::Window;
  } else {
    fail("PC_FRONTEND must be headless, terminal or window, not \"" + frontend + "\"");
  }

  s.keys = Env("PC_KEYS");
  s.screenFile = Env("PC_SCREEN");
  s.picturesFolder = Env("PC_PICTURES");

  std::string clock = Env("PC_CLOCK");
  if (!clock.empty() && !ParseClockSetting(clock, s.clockStart))
    fail("PC_CLOCK must look like " + std::string(kDefaultClock) + ", not \"" + clock + "\"");

  std::string adapter = Env("PC_ADAPTER");
  if (adapter.empty() || adapter == "vga")
    s.adapter = Adapter::Vga;
  else if (adapter == "ega")
    s.adapter = Adapter::Ega;
  else if (adapter == "cga")
    s.adapter = Adapter::Cga;
  else if (adapter == "hercules")
    s.adapter = Adapter::Hercules;
  else if (adapter == "mono")
    s.adapter = Adapter::Mono;
  else
    fail("PC_ADAPTER must be vga, ega, cga, hercules or mono, not \"" + adapter + "\"");

  if (std::string fonts = Env("PC_FONTS"); !fonts.empty()) s.fontFolder = fonts;
  std::string mouse = Env("PC_MOUSE");
  if (mouse == "0")
    s.mouse = false;
  else if (!mouse.empty() && mouse != "1")
    fail("PC_MOUSE must be 0 (no mouse driver) or 1, not \"" + mouse + "\"");
  s.strict = Env("PC_STRICT") == "1";
  return s;
}

}  // namespace pc
