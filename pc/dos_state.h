// What DOS keeps for the running program: its file handles, the current
// drive and directories, the disk transfer area and open searches.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine.h"

namespace pc {

// Bytes of a file read ahead for one handle, so that a run of small reads
// (a course file's records) takes one host read instead of a seek and a
// read each. They are dropped whenever the file could have changed (see
// ForgetReadAhead in dos_files.cpp).
struct DosReadAhead {
  std::unique_ptr<std::uint8_t[]> bytes;  // made on the first read, left unfilled
  std::int64_t start = 0;                 // file offset of bytes[0]
  std::size_t length = 0;                 // bytes held
  bool toEnd = false;                     // the file ended after them when they were read
  bool valid = false;
};

struct DosHandle {
  enum class Kind : std::uint8_t { Closed, Console, Aux, Printer, File };
  Kind kind = Kind::Closed;
  int fd = -1;
  char drive = 'C';
  bool written = false;
  // The handle's file pointer, kept here rather than in the host's file
  // offset: a seek is then answered without a host call, and reads and
  // writes go to the host at this offset.
  std::int64_t position = 0;
  DosReadAhead ahead;
};

struct DosFoundEntry {
  std::string name;  // CP866, 8.3, upper case
  std::uint8_t attributes = 0;
  std::uint16_t time = 0, date = 0;
  std::uint32_t size = 0;
};

struct DosSearch {
  std::uint32_t id = 0;
  std::vector<DosFoundEntry> entries;
  std::size_t next = 0;
};

struct DosState {
  static constexpr int kHandles = 20;
  DosState() {
    handles[0].kind = handles[1].kind = handles[2].kind = DosHandle::Kind::Console;
    handles[3].kind = DosHandle::Kind::Aux;
    handles[4].kind = DosHandle::Kind::Printer;
  }
  std::array<DosHandle, kHandles> handles;
  char currentDrive = 'C';
  std::array<std::string, 26> currentDir;  // CP866, no leading '\'
  FarPtr dta{kPspSeg, 0x80};
  std::vector<DosSearch> searches;  // the most recent few
  std::uint32_t nextSearchId = 1;
  int pendingScan = -1;  // second byte of an extended key read through DOS
};

}  // namespace pc
