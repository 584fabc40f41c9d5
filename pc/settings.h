// The stand-in PC's settings, read from the environment of the process.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

enum class Adapter { Vga, Ega, Cga, Hercules, Mono };
enum class FrontendKind { Headless, Terminal, Window };

struct Settings {
  FrontendKind frontend = FrontendKind::Headless;
  std::string keys;                         // PC_KEYS: the key script text
  std::string screenFile;                   // PC_SCREEN: where snapshots go ("" none)
  std::string picturesFolder;               // PC_PICTURES: where the snapshots' PNG pictures go ("" none)
  // PC_CLOCK as milliseconds of civil time since 1970; 2026-01-15T10:00:00 when unset.
  std::int64_t clockStart = 1768471200000;
                                            // (default 2026-01-15T10:00:00)
  Adapter adapter = Adapter::Vga;
  std::string fontFolder = "/usr/share/consolefonts";
  bool mouse = true;    // PC_MOUSE=0: no mouse driver
  bool strict = false;  // PC_STRICT=1: an unemulated access aborts
};

// The civil time "2026-01-15T10:00:00" as milliseconds since 1970-01-01;
// false when the text is not such a time.
bool ParseClockSetting(const std::string& text, std::int64_t& ms);

// Reads PC_FRONTEND, PC_KEYS, PC_SCREEN, PC_CLOCK, PC_ADAPTER, PC_FONTS,
// PC_MOUSE and PC_STRICT. A value that cannot be understood is put into `error` (and the
// default kept), so the caller can say so and stop.
Settings SettingsFromEnvironment(std::string& error);

}  // namespace pc
