// The entry of the training program: the start-up (command line, start-up
// file, video settings, colours, markup vocabulary and the course slots)
// and the main body that restores a saved position, runs lessons and shuts
// down. It is the top of the shell: nothing else includes it.
#pragma once

#include <cstdint>

#include "exits.h"
#include "shell_state.h"
#include "startup.h"

namespace shell {

// Reads the start-up items from the first line on: modes (setting the video
// mode and the display code page), colours, window colours, the markup
// vocabulary, the attribute-switch characters and the remaining lines;
// closes the file.
void ReadStartupItems(StartupContext& ctx, StartupSettings& settings);

void ShellStartup(const char* moduleName, SlotTable& slots, std::uint16_t& slotCount);
[[noreturn]] void ShellMain();

}  // namespace shell
