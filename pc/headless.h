// The headless front end: keys from the key script on the virtual clock,
// screens into the screen file (see FormatScreenDump): "--- snap N ---"
// blocks for the script's snaps and a "--- final ---" block at exit.
// Once the script has run out, a blocking key read, or one more virtual
// second of polling, ends the program with exit code 125. A crash or a
// signal from outside (SIGTERM, SIGINT, SIGHUP) writes the final screen too
// (the text block; a picture only at an orderly end).
#pragma once

#include <cstdio>
#include <string>

#include "frontend.h"
#include "keyscript.h"

namespace pc {

constexpr int kScriptRunOutExitCode = 125;

class HeadlessFrontend : public Frontend {
 public:
  // `screenFile` may be empty (no screens are written). False from Open
  // when the file cannot be created.
  HeadlessFrontend(KeyScript script, std::string screenFile, std::int64_t startMs);
  ~HeadlessFrontend() override;
  bool Open(std::string& error);
  // Each snap and the final screen also as a PNG picture in `folder`
  // (snap-N.png, final.png); the folder is made when it is missing.
  void WritePicturesTo(std::string folder) { pictures_folder_ = std::move(folder); }
  // From now on a crash or a fatal signal still writes the final screen.
  void Attach(Machine& m);
  // A script without items says so on standard error, naming `program`,
  // when the program first waits for a key.
  void SayWhenNoScript(std::string program) { program_ = std::move(program); }

  void Poll(Machine& m) override;
  void WaitKey(Machine& m) override;
  void KeyTaken(Machine& m) override;
  void Sleep(Machine& m, std::uint32_t ms) override;
  void Close(Machine& m, int code) override;

 private:
  // A poll when an item is due or the polling after the script is about to
  // end it: apart, so that the polls between two items stay small.
  [[gnu::noinline]] void PollAtItem(Machine& m);
  void RunDue(Machine& m);
  // The front end's quiet polls follow the timeline: after every change of it.
  void NoteQuietPolls() { quiet_polls_until_ = timeline_.quietUntil(); }
  // The items that are due, apart so that a poll with none due stays small.
  [[gnu::noinline]] void RunDueItems(Machine& m);
  void WriteScreen(Machine& m, const std::string& title, const std::string& pictureName);
  [[noreturn]] void RunOut(Machine& m);

  bool scripted_ = false;  // the script has items
  KeyTimeline timeline_;
  std::string screen_file_;
  std::string pictures_folder_;
  std::FILE* screen_ = nullptr;
  int snaps_ = 0;
  std::string program_;
};

}  // namespace pc
