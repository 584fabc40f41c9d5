// The command tail and the start-up file. Input: the command tail, a line
// feed, then the start-up file's bytes, read through the stand-in's DOS.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "entry.h"
#include "startup.h"
#include "stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BootStandIn();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  std::string_view tail = input.substr(0, cut);
  std::string_view file = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  shell::StartupContext ctx;
  shell::ParseCommandTailText(tail, ctx.commandLine);
  if (ctx.commandLine.n > 128 || ctx.commandLine.m > 128) fuzz::Broken("a start or end frame above 128");

  fuzz::WriteFile(fuzz::WorkFolder() / "FUZZ.SYS", file);
  shell::StartupSettings settings;
  try {
    if (shell::OpenStartupFile(ctx.file, "FUZZ.SYS")) shell::ReadStartupItems(ctx, settings);
  } catch (const fuzz::ProgramExit&) {
  }
  shell::CloseStartupFile(ctx.file);
  return 0;
}
