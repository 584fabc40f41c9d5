// The interrupt services of the stand-in, one unit each.
#pragma once

#include "machine.h"

namespace pc {

void VideoService(Machine& m, Regs& r);     // int 10h
void KeyboardService(Machine& m, Regs& r);  // int 16h
void ClockService(Machine& m, Regs& r);     // int 1Ah
void DosService(Machine& m, Regs& r);       // int 21h
void MouseService(Machine& m, Regs& r);     // int 33h

// Video helpers the DOS console output and the power-on use.
void SetVideoModeBios(Machine& m, std::uint8_t modeByte);
void TeletypeOutput(Machine& m, std::uint8_t ch);

// The keyboard as the services see it: TakeKey waits for a key and takes
// it out of the buffer; LookForKey says whether one is waiting (and which)
// without taking it.
std::uint16_t TakeKey(Machine& m);
bool LookForKey(Machine& m, std::uint16_t& word);

// Drops what DOS has read ahead of every open file: a started program may
// have changed the files.
void ForgetDosReadAhead(Machine& m);

// Closes every file the program left open (at exit).
void CloseAllDosFiles(Machine& m);

}  // namespace pc
