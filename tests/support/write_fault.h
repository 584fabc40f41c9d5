// Test side of the write-fault layer (write_fault.cpp): the variables that
// load it into a program and tell it which operation fails, and the log of
// what it saw.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace write_fault {

enum class Mode { kOnce, kAlways };

struct Fault {
  std::string path;  // the text a watched file's host path holds
  int at = 0;        // the watched operation that fails (from 1); 0: none, only counted
  Mode mode = Mode::kOnce;
  std::string error = "ENOSPC";  // or "EIO"
  std::string log;               // file that receives the log; "" for none
};

// The variables for a program run with the layer (`library` is its file).
inline std::map<std::string, std::string> Variables(const std::string& library, const Fault& fault) {
  std::map<std::string, std::string> env{
      {"LD_PRELOAD", library},
      {"WRITE_FAULT_PATH", fault.path},
      {"WRITE_FAULT_AT", std::to_string(fault.at)},
      {"WRITE_FAULT_MODE", fault.mode == Mode::kAlways ? "always" : "once"},
      {"WRITE_FAULT_ERRNO", fault.error},
      // A sanitizer build checks that its run-time comes first; the layer
      // goes before it.
      {"ASAN_OPTIONS", "verify_asan_link_order=0"},
  };
  if (!fault.log.empty()) env["WRITE_FAULT_LOG"] = fault.log;
  return env;
}

// The same as name and value pairs, the form the pipe runs take.
inline std::vector<std::pair<std::string, std::string>> Pairs(
    const std::map<std::string, std::string>& variables) {
  return {variables.begin(), variables.end()};
}

#ifdef WRITE_FAULT_LIBRARY
// A full disk for the files whose host path holds `path`: they are created,
// and every write, flush and close of them fails with ENOSPC.
inline std::vector<std::pair<std::string, std::string>> FullDisk(const std::string& path) {
  return Pairs(Variables(WRITE_FAULT_LIBRARY, Fault{path, 1, Mode::kAlways, "ENOSPC", ""}));
}
#endif

struct Operation {
  int number = 0;
  std::string kind;  // write, flush, close or rename
  bool failed = false;
  std::string path;
};

// The operations a log file holds, in order.
inline std::vector<Operation> ReadLog(const std::string& log) {
  std::vector<Operation> operations;
  std::ifstream in(log);
  Operation op;
  std::string outcome;
  while (in >> op.number >> op.kind >> outcome) {
    std::getline(in, op.path);
    if (!op.path.empty() && op.path[0] == ' ') op.path.erase(0, 1);
    op.failed = outcome == "failed";
    operations.push_back(op);
  }
  return operations;
}

}  // namespace write_fault
