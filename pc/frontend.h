// A front end shows the stand-in's screen and supplies its keys. The
// keyboard services call it whenever the program looks for a key, waits for
// one, or pauses, so the front end decides what the program sees next.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

class Machine;

class Frontend {
 public:
  virtual ~Frontend() = default;

  // The program looks whether a key is waiting; the front end may put keys
  // into the buffer (and, headless, lets one millisecond pass when none is there).
  virtual void Poll(Machine& m) = 0;
  // Before this time of a virtual clock, Poll would do no more than let a
  // millisecond pass when the buffer is empty, so the machine does that
  // itself without the call: the headless polls between two items, most of
  // a run's polls. INT64_MIN (as the other front ends leave it): none.
  std::int64_t quietPollsUntil() const { return quiet_polls_until_; }
  // The program waits for a key and the buffer is empty: put at least one
  // key into it, or end the program.
  virtual void WaitKey(Machine& m) = 0;
  // The program took a key out of the buffer.
  virtual void KeyTaken(Machine& m) { (void)m; }
  // The program pauses for `ms` milliseconds.
  virtual void Sleep(Machine& m, std::uint32_t ms) = 0;
  // BEL reached the screen.
  virtual void Beep(Machine& m) { (void)m; }
  // A message for the person running the program (a line, no newline).
  virtual void Report(Machine& m, const std::string& message) {
    (void)m;
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  // A child program takes the screen and keyboard over: give them back as
  // they were found (the terminal in its own mode, on its main screen).
  virtual void Suspend(Machine& m) { (void)m; }
  // The child has ended, however it ended: take them again and show the
  // whole screen anew.
  virtual void Resume(Machine& m) { (void)m; }
  // The process ends with `code`: last screen, terminal restored.
  virtual void Close(Machine& m, int code) = 0;

 protected:
  std::int64_t quiet_polls_until_ = INT64_MIN;
};

}  // namespace pc
